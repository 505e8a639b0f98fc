#pragma once

#include "core/data/StoreAliases.h"
#include "core/models/ListRefreshMessage.h"
#include "core/models/PlaylistContentChangedMessage.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"
#include "platform/base/Messenger.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

namespace tavlo::app {

using PlaylistContentChangedMessage = models::PlaylistContentChangedMessage;

// Tells the lists and guides that show playlist content to read it again, through the
// messenger. After a playlist's load it also tells the lists of each content type which entries
// that load brought (the entries whose keys the playlist did not have before, in list order),
// one models::ListRefreshMessage per type scoped to the playlist, and keeps the latest of each
// type for a list that opens later. Shared; any thread.
class ContentRefresher {
public:
    // A message names at most this many entries: the lists that show them read each one.
    static constexpr std::size_t kMaxNamedEntries = 500;

    // The keys a playlist's content had before a load (its staging read them when it began).
    struct ContentBefore {
        base::Guid Playlist;
        std::unordered_set<base::Guid> Keys;
    };

    // Without the entry store, loads tell nothing about their entries.
    explicit ContentRefresher(std::shared_ptr<base::Messenger> messages,
                              std::shared_ptr<data::EntryStore> entries = nullptr);

    async::Task<void> RefreshAsync(std::optional<base::Guid> playlist,
                                   async::CancellationToken token);

    // After a successful load: one message per content type (live, films, series) with the
    // entries the load brought; an empty one for a type it brought none of. Throws only when
    // cancelled.
    async::Task<void> PublishNewEntriesAsync(ContentBefore before, async::CancellationToken token);

    // The latest message of the content type, for a list opened after it was sent.
    std::optional<models::ListRefreshMessage> LatestNewEntries(std::int32_t contentType) const;
    // The playlist those messages are about: the one loaded last; none before any load.
    std::optional<base::Guid> LatestLoadedPlaylist() const;

private:
    std::shared_ptr<base::Messenger> messages_;
    std::shared_ptr<data::EntryStore> entries_;
    mutable std::mutex mutex_;
    std::map<std::int32_t, models::ListRefreshMessage> latest_;
    std::optional<base::Guid> latestPlaylist_;
};

} // namespace tavlo::app
