/*
 * Hands its collaborators to the base view model and keeps an engine reference beside it, through
 * which a finishing view's destruction also stops playback.
 */
#include "player/StopOnCloseAppPlayerViewModel.h"

namespace tavlo::player {

// The base is initialised before `stopEngine_`, so the engine is copied for the base and moved
// into the member last.
StopOnCloseAppPlayerViewModel::StopOnCloseAppPlayerViewModel(
    std::shared_ptr<IPlayerEngine> engine, std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IPlaybackService> playbackService, std::shared_ptr<base::Messenger> messenger,
    std::shared_ptr<IPlaybackAddressConverter> addressConverter)
    : AppPlayerViewModel(engine, std::move(loggerFactory), std::move(navigationService),
                         std::move(playbackService), std::move(messenger),
                         std::move(addressConverter)),
      stopEngine_(std::move(engine))
{}

void StopOnCloseAppPlayerViewModel::ViewDestroy(mvvm::ViewFinishing viewFinishing)
{
    AppPlayerViewModel::ViewDestroy(viewFinishing);
    if (viewFinishing == mvvm::ViewFinishing::Yes)
        stopEngine_->Stop();
}

} // namespace tavlo::player
