#pragma once

#include "platform/base/Messenger.h"
#include "player/AppPlayerServices.h"

#include <memory>

namespace tavlo::shell {

// The playback service of this build: the player view model plays the address itself, so the
// service only announces what now plays (NowPlayingMessage) and completes at once.
class ImmediatePlaybackService : public player::IPlaybackService {
public:
    explicit ImmediatePlaybackService(std::shared_ptr<base::Messenger> messenger);

    async::Task<void> PlayAsync(std::shared_ptr<models::PlaybackRequest> request,
                                async::CancellationToken token) override;

private:
    std::shared_ptr<base::Messenger> messenger_;
};

} // namespace tavlo::shell
