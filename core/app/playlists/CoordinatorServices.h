#pragma once

#include "core/app/playlists/PlaylistContent.h"
#include "core/models/LinkModel.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlo::app {

// The services the coordinator's playlist work runs over. Each is shared and callable from any
// thread.

// Finds the playlist a text names (an address), creating its record when asked to.
class IPlaylistResolver {
public:
    virtual ~IPlaylistResolver() = default;
    virtual async::Task<std::optional<PlaylistLookup>>
    LookupAsync(std::string text, async::CancellationToken token, bool create) = 0;
};

// Playlist records, their per-playlist state and the removal of their content.
class IPlaylistStore {
public:
    virtual ~IPlaylistStore() = default;
    // Raised with (playlist, state) on the thread that set the state.
    base::Event<base::Guid, PlaylistState> StateChanged;

    virtual async::Task<void> SetStateAsync(base::Guid playlist, PlaylistState state,
                                            async::CancellationToken token) = 0;
    virtual std::optional<PlaylistState> GetState(base::Guid playlist) const = 0;
    // Removes the playlist's groups and entries; the record stays.
    virtual async::Task<void> RemoveContentAsync(base::Guid playlist,
                                                 async::CancellationToken token) = 0;
    // Inserts a record without key (which receives one) or updates the keyed one.
    virtual async::Task<models::ServiceRecordK> SaveAsync(models::ServiceRecordK playlist,
                                                          async::CancellationToken token) = 0;
    virtual async::Task<std::vector<models::ServiceRecordK>>
    GetPlaylistsAsync(async::CancellationToken token) = 0;
};

// Writes a playlist's groups and entries.
class IPlaylistContentStore {
public:
    virtual ~IPlaylistContentStore() = default;
    // Groups first, then every group's entries with their membership, in one write.
    virtual async::Task<void> SaveContentAsync(std::vector<PlaylistGroup> groups,
                                               async::CancellationToken token) = 0;
};

// Reads a playlist's entries.
class IEntryLookup {
public:
    virtual ~IEntryLookup() = default;
    virtual async::Task<std::vector<models::ChannelModel>>
    GetEntriesAsync(base::Guid playlist, async::CancellationToken token) = 0;
    // The playlist's entries that the user marked.
    virtual async::Task<std::vector<models::ChannelModel>>
    GetMarkedEntriesAsync(base::Guid playlist, async::CancellationToken token) = 0;
    // The entry with the key; none when there is none.
    virtual async::Task<std::optional<models::ChannelModel>>
    FindEntryAsync(base::Guid key, async::CancellationToken token) = 0;
};

// Downloads playlists and imports the playlist a lookup names.
class IPlaylistSource {
public:
    virtual ~IPlaylistSource() = default;
    virtual async::Task<PlaylistDownload> DownloadAsync(std::string address,
                                                        async::CancellationToken token) = 0;
    // With HTTP basic credentials.
    virtual async::Task<PlaylistDownload> DownloadAsync(std::string address, std::string userName,
                                                        std::string password,
                                                        async::CancellationToken token) = 0;
    virtual async::Task<PlaylistImport> ImportAsync(PlaylistLookup lookup,
                                                    async::CancellationToken token) = 0;
};

// Run after a playlist's content was stored (the lists and guides that show it refresh).
class IContentRefresher {
public:
    virtual ~IContentRefresher() = default;
    virtual async::Task<void> RefreshAsync(std::optional<base::Guid> playlist,
                                           async::CancellationToken token) = 0;
};

// The link records and the test whether what a link names still exists.
class ILinkService {
public:
    virtual ~ILinkService() = default;
    virtual async::Task<std::vector<models::LinkModel>>
    GetLinksAsync(async::CancellationToken token) = 0;
    virtual async::Task<void> DeleteLinkAsync(base::Guid link, async::CancellationToken token) = 0;
    // Whether a record of the named type with the text still exists.
    virtual async::Task<bool> ExistsAsync(std::string typeName, std::string text,
                                          async::CancellationToken token) = 0;
};

} // namespace tavlo::app
