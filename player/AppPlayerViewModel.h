#pragma once

#include "platform/base/Subscription.h"
#include "player/AppPlayerServices.h"
#include "player/PlayerViewModel.h"

#include <memory>

namespace tavlo::player {

// The application's full player: plays requests through the playback service and follows the
// now-playing message, so CurrentRequest is right even when playback started elsewhere.
class AppPlayerViewModel : public PlayerViewModel {
public:
    AppPlayerViewModel(std::shared_ptr<IPlayerEngine> engine,
                       std::shared_ptr<base::ILoggerFactory> loggerFactory,
                       std::shared_ptr<mvvm::NavigationService> navigationService,
                       std::shared_ptr<IPlaybackService> playbackService,
                       std::shared_ptr<base::Messenger> messenger,
                       std::shared_ptr<IPlaybackAddressConverter> addressConverter);

    const std::shared_ptr<models::PlaybackRequest>& CurrentRequest() const
    {
        return currentRequest_;
    }
    // Does not notify; the operations below announce the change themselves.
    void SetCurrentRequest(std::shared_ptr<models::PlaybackRequest> value)
    {
        currentRequest_ = std::move(value);
    }

    // Starts playing `request` without the caller waiting; a failure is logged, not reported.
    // The view model must be owned by a std::shared_ptr.
    void PlayRequest(std::shared_ptr<models::PlaybackRequest> request);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    static async::Task<void> PlayRequestAsync(std::weak_ptr<AppPlayerViewModel> weak,
                                              std::shared_ptr<models::PlaybackRequest> request);
    static async::Task<void> OnNowPlayingMessage(std::weak_ptr<AppPlayerViewModel> weak,
                                                 std::shared_ptr<models::PlaybackRequest> request);
    void HandleNowPlaying(const NowPlayingMessage& message);
    std::weak_ptr<AppPlayerViewModel> WeakSelf();

    std::shared_ptr<IPlaybackService> playbackService_;
    std::shared_ptr<base::Messenger> messenger_;
    std::shared_ptr<IPlaybackAddressConverter> addressConverter_;
    base::Subscription nowPlayingSubscription_;
    std::shared_ptr<models::PlaybackRequest> currentRequest_;
};

} // namespace tavlo::player
