#pragma once

#include "player/AppPlayerServices.h"
#include "player/BasePlayerViewModel.h"

#include <memory>

namespace tavlo::player {

// The application's small player: plays requests through the playback service; does not follow
// the now-playing message and announces no change of CurrentRequest.
class AppBasicPlayerViewModel : public BasePlayerViewModel {
public:
    AppBasicPlayerViewModel(std::shared_ptr<IPlayerEngine> engine,
                            std::shared_ptr<base::ILoggerFactory> loggerFactory,
                            std::shared_ptr<mvvm::NavigationService> navigationService,
                            std::shared_ptr<IPlaybackService> playbackService);

    const std::shared_ptr<models::PlaybackRequest>& CurrentRequest() const
    {
        return currentRequest_;
    }
    void SetCurrentRequest(std::shared_ptr<models::PlaybackRequest> value)
    {
        currentRequest_ = std::move(value);
    }

    // Starts playing `request` without the caller waiting; a failure is logged, not reported.
    // The view model must be owned by a std::shared_ptr.
    void PlayRequest(std::shared_ptr<models::PlaybackRequest> request);

private:
    static async::Task<void> PlayRequestAsync(std::weak_ptr<AppBasicPlayerViewModel> weak,
                                              std::shared_ptr<models::PlaybackRequest> request);

    std::shared_ptr<IPlaybackService> playbackService_;
    std::shared_ptr<models::PlaybackRequest> currentRequest_;
};

} // namespace tavlo::player
