#pragma once

#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/content/ContentCounts.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/base/Guid.h"

#include <cstdint>
#include <vector>

namespace tavlo::viewmodels {

// A stored playlist with what its tile shows.
struct PlaylistSummary {
    models::ServiceRecordK Playlist;
    ContentCounts Counts;
    std::int32_t State = 0;
};

// What the playlists screen needs of the stored playlists: the list, a change event, opening,
// reloading and deleting one. Deleting asks the store which marked entries (favourites, links,
// recents) belong to the playlist, so none of them is left behind.
class IPlaylistTileServices {
public:
    virtual ~IPlaylistTileServices() = default;
    virtual async::Task<std::vector<PlaylistSummary>>
    GetPlaylistsAsync(async::CancellationToken token) = 0;
    // Raised after the stored playlists changed; may be raised on any thread.
    virtual base::Event<>& Changed() = 0;
    virtual async::Task<void> OpenAsync(models::ServiceRecordK playlist,
                                        async::CancellationToken token) = 0;
    virtual async::Task<void> ReloadAsync(models::ServiceRecordK playlist,
                                          async::CancellationToken token) = 0;
    // The keys of the marked entries that belong to the playlist.
    virtual async::Task<std::vector<base::Guid>>
    GetMarkedEntriesAsync(base::Guid playlist, async::CancellationToken token) = 0;
    virtual async::Task<void> RemoveMarkedEntryAsync(base::Guid entry,
                                                     async::CancellationToken token) = 0;
    virtual async::Task<void> DeletePlaylistAsync(base::Guid playlist,
                                                  async::CancellationToken token) = 0;
};

} // namespace tavlo::viewmodels
