/*
 * Plays a request in two steps: the playback service takes it over first, then the base class
 * opens the address on the engine. The coroutine is static and holds the view model weakly, so a
 * pending service call does not keep a closed player alive.
 */
#include "player/AppBasicPlayerViewModel.h"

#include "platform/async/FireAndForget.h"

#include <stdexcept>

namespace tavlo::player {

AppBasicPlayerViewModel::AppBasicPlayerViewModel(
    std::shared_ptr<IPlayerEngine> engine, std::shared_ptr<base::ILoggerFactory> loggerFactory,
    std::shared_ptr<mvvm::NavigationService> navigationService,
    std::shared_ptr<IPlaybackService> playbackService)
    : BasePlayerViewModel(std::move(engine), std::move(loggerFactory),
                          std::move(navigationService)),
      playbackService_(std::move(playbackService))
{
    if (!playbackService_)
        throw std::invalid_argument("AppBasicPlayerViewModel: playback service is null");
}

void AppBasicPlayerViewModel::PlayRequest(std::shared_ptr<models::PlaybackRequest> request)
{
    // If no std::shared_ptr owns this object, the weak pointer is empty and the coroutine ends
    // without playing.
    auto weak = std::weak_ptr<AppBasicPlayerViewModel>(
        std::static_pointer_cast<AppBasicPlayerViewModel>(weak_from_this().lock()));
    async::FireAndForget(PlayRequestAsync(std::move(weak), std::move(request)), Logger());
}

async::Task<void>
AppBasicPlayerViewModel::PlayRequestAsync(std::weak_ptr<AppBasicPlayerViewModel> weak,
                                          std::shared_ptr<models::PlaybackRequest> request)
{
    auto service = std::shared_ptr<IPlaybackService>();
    if (auto self = weak.lock()) {
        self->currentRequest_ = request;
        service = self->playbackService_;
    } else {
        co_return;
    }
    co_await service->PlayAsync(request, {});
    // The first lock ended before the wait, so the view model may be gone by now.
    auto self = weak.lock();
    if (!self)
        co_return;
    // Read again because a later PlayRequest or SetCurrentRequest may have replaced the request
    // during the wait. The address comes from the newest one; a null request passes no address.
    const auto current = self->currentRequest_;
    self->Play(current ? current->Address : std::nullopt);
}

} // namespace tavlo::player
