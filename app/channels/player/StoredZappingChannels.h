#pragma once

#include "app/channels/player/IZappingChannelSource.h"
#include "core/data/StoreAliases.h"

#include <memory>

namespace tavlo::viewmodels {
class ContentQuery;
}

namespace tavlo::channels {

// The zapping panel's channels from the local database: a section's live channels are the live
// entries of that group; a channel's group is the playlist it was stored with, whose live
// entries are listed.
class StoredZappingChannels : public IZappingChannelSource {
public:
    StoredZappingChannels(std::shared_ptr<viewmodels::ContentQuery> query,
                          std::shared_ptr<data::EntryStore> entries);

    async::Task<std::vector<models::ChannelModel>>
    GetSectionChannelsAsync(base::Guid section, std::int32_t offset,
                            async::CancellationToken token) override;
    async::Task<std::vector<models::ChannelModel>>
    GetGroupChannelsAsync(base::Guid group, async::CancellationToken token) override;

private:
    std::shared_ptr<viewmodels::ContentQuery> query_;
    std::shared_ptr<data::EntryStore> entries_;
};

} // namespace tavlo::channels
