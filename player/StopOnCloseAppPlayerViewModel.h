#pragma once

#include "player/AppPlayerViewModel.h"

namespace tavlo::player {

// The full player that stops the engine when its view goes away for good.
class StopOnCloseAppPlayerViewModel : public AppPlayerViewModel {
public:
    StopOnCloseAppPlayerViewModel(std::shared_ptr<IPlayerEngine> engine,
                                  std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                  std::shared_ptr<mvvm::NavigationService> navigationService,
                                  std::shared_ptr<IPlaybackService> playbackService,
                                  std::shared_ptr<base::Messenger> messenger,
                                  std::shared_ptr<IPlaybackAddressConverter> addressConverter);

    void ViewDestroy(mvvm::ViewFinishing viewFinishing) override;

private:
    std::shared_ptr<IPlayerEngine> stopEngine_;
};

} // namespace tavlo::player
