#pragma once

#include "core/app/playlists/CoordinatorServices.h"
#include "core/data/DataService.h"
#include "core/data/LocalStore3.h"
#include "core/data/LocalStore8.h"
#include "core/data/PlaylistContentService.h"

#include <map>
#include <mutex>

namespace tavlo::app {

// The playlist work's view of the local database: playlist records (RecordsD), their groups
// (owner records) and entries (items with memberships). The per-playlist state lives in memory:
// it describes work of this process only. Shared; any thread may call.
class PlaylistRepository : public IPlaylistStore,
                           public IPlaylistContentStore,
                           public IEntryLookup {
public:
    using PlaylistData = data::DataService<data::StoredRecordD, models::ServiceRecordK>;

    PlaylistRepository(std::shared_ptr<data::LocalStore8> playlists,
                       std::shared_ptr<PlaylistData> playlistWriter,
                       std::shared_ptr<data::LocalStore3> entries,
                       std::shared_ptr<data::PlaylistContentService> content);

    async::Task<void> SetStateAsync(base::Guid playlist, PlaylistState state,
                                    async::CancellationToken token) override;
    std::optional<PlaylistState> GetState(base::Guid playlist) const override;
    async::Task<void> RemoveContentAsync(base::Guid playlist,
                                         async::CancellationToken token) override;
    async::Task<models::ServiceRecordK> SaveAsync(models::ServiceRecordK playlist,
                                                  async::CancellationToken token) override;
    async::Task<std::vector<models::ServiceRecordK>>
    GetPlaylistsAsync(async::CancellationToken token) override;

    async::Task<void> SaveContentAsync(std::vector<PlaylistGroup> groups,
                                       async::CancellationToken token) override;

    async::Task<std::vector<models::ChannelModel>>
    GetEntriesAsync(base::Guid playlist, async::CancellationToken token) override;
    async::Task<std::vector<models::ChannelModel>>
    GetMarkedEntriesAsync(base::Guid playlist, async::CancellationToken token) override;
    async::Task<std::optional<models::ChannelModel>>
    FindEntryAsync(base::Guid key, async::CancellationToken token) override;

private:
    std::shared_ptr<data::LocalStore8> playlists_;
    std::shared_ptr<PlaylistData> playlistWriter_;
    std::shared_ptr<data::LocalStore3> entries_;
    std::shared_ptr<data::PlaylistContentService> content_;
    mutable std::mutex mutex_;
    std::map<base::Guid, PlaylistState> states_;
};

} // namespace tavlo::app
