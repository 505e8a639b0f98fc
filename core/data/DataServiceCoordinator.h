#pragma once

#include "core/data/DataService.h"
#include "core/models/ChannelModel.h"
#include "core/models/LinkModel.h"

namespace tavlo::data {

// Keeps one link row per channel (found by the channel's reference text) and keeps the table
// short: once it holds more rows than the limit, the oldest saves go until the limit is met.
class DataServiceCoordinator : public DataService<StoredLinkRecord, models::LinkModel> {
public:
    DataServiceCoordinator(std::shared_ptr<DatabaseProvider> provider,
                           std::shared_ptr<DatabaseOptions> options, std::shared_ptr<Mapper> mapper,
                           std::shared_ptr<base::ILoggerFactory> loggerFactory,
                           std::shared_ptr<base::Messenger> messages)
        : DataService(std::move(provider), std::move(options), std::move(mapper),
                      std::move(loggerFactory), std::move(messages), "DataServiceCoordinator")
    {}

    // Creates or refreshes the channel's link row (with `stamp` when given); none for a
    // channel without a key, which changes nothing.
    async::Task<std::optional<models::LinkModel>>
    SaveLinkAndTrimAsync(models::ChannelModel channel, async::CancellationToken token,
                         std::optional<base::DateTime> stamp, std::int32_t limit);
};

} // namespace tavlo::data
