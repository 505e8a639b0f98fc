#pragma once

#include "core/app/playlists/PlaylistContent.h"
#include "core/data/DataService.h"
#include "core/data/LocalStore3.h"
#include "core/data/LocalStore8.h"
#include "core/data/PlaylistContentService.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"

#include <map>
#include <mutex>

namespace tavlo::app {

// The playlist work's view of the local database: playlist records (RecordsD), their groups
// (owner records) and entries (items with memberships). The per-playlist state is stored with
// the playlist (so a later run reads it) and kept in memory for quick reads. Shared; any thread
// may call.
class PlaylistRepository {
public:
    using PlaylistData = data::DataService<data::StoredRecordD, models::ServiceRecordK>;

    PlaylistRepository(std::shared_ptr<data::LocalStore8> playlists,
                       std::shared_ptr<PlaylistData> playlistWriter,
                       std::shared_ptr<data::LocalStore3> entries,
                       std::shared_ptr<data::PlaylistContentService> content);

    // Raised with (playlist, state) on the thread that set the state.
    base::Event<base::Guid, PlaylistState> StateChanged;
    // Raised after a playlist's record was saved or the playlist deleted here, on the thread
    // that finished the write.
    base::Event<> PlaylistsChanged;

    async::Task<void> SetStateAsync(base::Guid playlist, PlaylistState state,
                                    async::CancellationToken token);
    // The state set by this run; none when this run set none.
    std::optional<PlaylistState> GetState(base::Guid playlist) const;
    // The state stored by this or an earlier run; none when none was stored.
    async::Task<std::optional<StoredPlaylistState>>
    GetStoredStateAsync(base::Guid playlist, async::CancellationToken token);

    // Inserts a record without key (which receives one) or updates the keyed one.
    async::Task<models::ServiceRecordK> SaveAsync(models::ServiceRecordK playlist,
                                                  async::CancellationToken token);
    async::Task<std::vector<models::ServiceRecordK>>
    GetPlaylistsAsync(async::CancellationToken token);
    // The stored playlist read from the address (compared in its normal form, see
    // NormalPlaylistAddress); none when there is none.
    async::Task<std::optional<models::ServiceRecordK>>
    FindByAddressAsync(std::string address, async::CancellationToken token);

    // Writes the record and swaps its content for the groups as they are, in one transaction,
    // carrying the user's marks over by stream address (see
    // data::PlaylistContentService::ReplaceContentAsync). Each group and entry must have its key.
    async::Task<std::size_t> ReplaceContentAsync(models::ServiceRecordK playlist,
                                                 std::vector<PlaylistGroup> groups,
                                                 async::CancellationToken token);

    // Begins a new content of the playlist, written beside the stored one while it is read
    // (see data::PlaylistContentStaging); the stored content is untouched until the swap.
    async::Task<std::shared_ptr<data::PlaylistContentStaging>>
    BeginContentAsync(base::Guid playlist, async::CancellationToken token);
    // Writes the record and swaps the staged content in, in one transaction, as
    // ReplaceContentAsync does. Answers the marks carried over.
    async::Task<std::size_t> SwapInContentAsync(models::ServiceRecordK playlist,
                                                data::PlaylistContentStaging& staging,
                                                async::CancellationToken token);
    // Deletes the playlist with its groups, entries and stored state, in one transaction, and
    // forgets this run's state of it.
    async::Task<void> DeleteAsync(base::Guid playlist, async::CancellationToken token);
    // How many entries the playlist has.
    async::Task<std::int64_t> CountEntriesAsync(base::Guid playlist,
                                                async::CancellationToken token);
    // How many entries of each content kind the playlist has; kinds it has none of are absent.
    async::Task<std::map<models::ContentKind, std::int64_t>>
    CountEntriesPerKindAsync(base::Guid playlist, async::CancellationToken token);

    async::Task<std::vector<models::ChannelModel>> GetEntriesAsync(base::Guid playlist,
                                                                   async::CancellationToken token);
    // The playlist's entries that the user marked.
    async::Task<std::vector<models::ChannelModel>>
    GetMarkedEntriesAsync(base::Guid playlist, async::CancellationToken token);
    // The entry with the key; none when there is none.
    async::Task<std::optional<models::ChannelModel>> FindEntryAsync(base::Guid key,
                                                                    async::CancellationToken token);

private:
    std::shared_ptr<data::LocalStore8> playlists_;
    std::shared_ptr<PlaylistData> playlistWriter_;
    std::shared_ptr<data::LocalStore3> entries_;
    std::shared_ptr<data::PlaylistContentService> content_;
    mutable std::mutex mutex_;
    std::map<base::Guid, PlaylistState> states_;
};

} // namespace tavlo::app
