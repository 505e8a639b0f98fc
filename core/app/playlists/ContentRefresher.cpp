#include "core/app/playlists/ContentRefresher.h"

#include <stdexcept>

namespace tavlo::app {

ContentRefresher::ContentRefresher(std::shared_ptr<base::Messenger> messages)
    : messages_(std::move(messages))
{
    if (!messages_)
        throw std::invalid_argument("ContentRefresher needs the messenger");
}

async::Task<void> ContentRefresher::RefreshAsync(std::optional<base::Guid> playlist,
                                                 async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    messages_->Publish(PlaylistContentChangedMessage(this, playlist));
    co_return;
}

} // namespace tavlo::app
