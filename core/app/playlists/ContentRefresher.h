#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Guid.h"
#include "platform/base/Messenger.h"

namespace tavlo::app {

// Published when a playlist's content changed; none means every playlist.
class PlaylistContentChangedMessage : public base::Message {
public:
    PlaylistContentChangedMessage(const void* sender, std::optional<base::Guid> playlist)
        : Message(sender), Playlist(playlist)
    {}
    std::optional<base::Guid> Playlist;
};

// Tells the lists and guides that show playlist content to read it again, through the
// messenger. Shared; any thread.
class ContentRefresher {
public:
    explicit ContentRefresher(std::shared_ptr<base::Messenger> messages);
    async::Task<void> RefreshAsync(std::optional<base::Guid> playlist,
                                   async::CancellationToken token);

private:
    std::shared_ptr<base::Messenger> messages_;
};

} // namespace tavlo::app
