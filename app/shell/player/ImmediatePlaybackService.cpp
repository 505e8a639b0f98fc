/*
 * Answers a play request by publishing it, together with its context, on the messenger before the
 * task completes; a null request publishes nothing.
 */
#include "app/shell/player/ImmediatePlaybackService.h"

namespace tavlo::shell {

ImmediatePlaybackService::ImmediatePlaybackService(std::shared_ptr<base::Messenger> messenger)
    : messenger_(std::move(messenger))
{}

async::Task<void>
ImmediatePlaybackService::PlayAsync(std::shared_ptr<models::PlaybackRequest> request,
                                    async::CancellationToken)
{
    if (request)
        messenger_->Publish(player::NowPlayingMessage(this, request, request->Context));
    co_return;
}

} // namespace tavlo::shell
