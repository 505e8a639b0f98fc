#pragma once

#include "core/data/DataService.h"
#include "core/models/DownloadModel.h"

namespace tavlo::data {

class DownloadDataService : public DataService<DownloadEntity, models::DownloadModel> {
public:
    DownloadDataService(std::shared_ptr<DatabaseProvider> provider,
                        std::shared_ptr<DatabaseOptions> options, std::shared_ptr<Mapper> mapper,
                        std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<base::Messenger> messages)
        : DataService(std::move(provider), std::move(options), std::move(mapper),
                      std::move(loggerFactory), std::move(messages), "DownloadDataService")
    {}

    // Downloads in state 4, 1 or 2; read outside the provider's lock.
    async::Task<std::vector<models::DownloadModel>> GetDownloadRowsInStatesAsync();
    // Marks the downloads whose Text1 is `value` as cancelled (state 4) unless they completed.
    async::Task<void> RunDownloadStatementAsync(std::optional<std::string> value);
};

} // namespace tavlo::data
