/*
 * Keeps the current request in step with playback from two sources: its own PlayRequest, and
 * now-playing messages published by others. The first path goes through the playback service and
 * then the engine; the second only stores a rebuilt request and never touches the engine. Both end
 * by announcing CurrentRequest. Their coroutines are static and take a weak pointer, so unfinished
 * work does not keep the view model alive while it waits to start or for the service.
 */
#include "player/AppPlayerViewModel.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"

#include <stdexcept>

namespace tavlo::player {

AppPlayerViewModel::AppPlayerViewModel(std::shared_ptr<IPlayerEngine> engine,
                                       std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                       std::shared_ptr<mvvm::NavigationService> navigationService,
                                       std::shared_ptr<IPlaybackService> playbackService,
                                       std::shared_ptr<base::Messenger> messenger,
                                       std::shared_ptr<IPlaybackAddressConverter> addressConverter)
    : PlayerViewModel(std::move(engine), std::move(loggerFactory), std::move(navigationService)),
      playbackService_(std::move(playbackService)), messenger_(std::move(messenger)),
      addressConverter_(std::move(addressConverter))
{
    // Checked before subscribing, since the message handler uses the converter without a test.
    if (!playbackService_ || !messenger_ || !addressConverter_)
        throw std::invalid_argument("AppPlayerViewModel: a service is null");
    // The subscription is a member: the handler cannot outlive the view model.
    nowPlayingSubscription_ = messenger_->Subscribe<NowPlayingMessage>(
        [this](const NowPlayingMessage& message) { HandleNowPlaying(message); });
}

std::weak_ptr<AppPlayerViewModel> AppPlayerViewModel::WeakSelf()
{
    // Empty when no std::shared_ptr owns the object; the coroutines then return at their first
    // lock without doing anything.
    return std::static_pointer_cast<AppPlayerViewModel>(weak_from_this().lock());
}

void AppPlayerViewModel::PlayRequest(std::shared_ptr<models::PlaybackRequest> request)
{
    async::FireAndForget(PlayRequestAsync(WeakSelf(), std::move(request)), Logger());
}

async::Task<void>
AppPlayerViewModel::PlayRequestAsync(std::weak_ptr<AppPlayerViewModel> weak,
                                     std::shared_ptr<models::PlaybackRequest> request)
{
    auto service = std::shared_ptr<IPlaybackService>();
    if (auto self = weak.lock()) {
        self->currentRequest_ = request;
        service = self->playbackService_;
    } else {
        co_return;
    }
    // The service is held by a local pointer, so it outlives the call even if the view model is
    // destroyed meanwhile. An exception here skips both Play and the notification below.
    co_await service->PlayAsync(request, {});
    auto self = weak.lock();
    if (!self)
        co_return;
    // A request stored meanwhile (a message, another call) is the one played.
    const auto current = self->currentRequest_;
    self->Play(current ? current->Address : std::nullopt);
    // The strong self keeps the view model alive until the notification has finished.
    co_await self->RaisePropertyChangedAsync("CurrentRequest");
}

void AppPlayerViewModel::HandleNowPlaying(const NowPlayingMessage& message)
{
    // A new request is filled rather than the publisher's stored, so later changes to the view
    // model's request object do not reach the message's item. This runs on the publishing thread
    // and leaves currentRequest_ alone.
    auto request = std::make_shared<models::PlaybackRequest>();
    request->Context = message.Context();
    if (const auto& item = message.Item()) {
        request->Record = item->Record;
        request->Link = item->Link;
    }
    // Without a Record or its Text3 there is nothing to convert, and Address stays as constructed.
    if (request->Record && request->Record->Text3)
        request->Address = addressConverter_->ToPlaybackAddress(*request->Record->Text3);
    // Messages may be published from any thread; the view model's state belongs to the main one.
    async::FireAndForget(async::MainThread::Instance().GetExecutor(),
                         OnNowPlayingMessage(WeakSelf(), std::move(request)));
}

async::Task<void>
AppPlayerViewModel::OnNowPlayingMessage(std::weak_ptr<AppPlayerViewModel> weak,
                                        std::shared_ptr<models::PlaybackRequest> request)
{
    auto self = weak.lock();
    if (!self)
        co_return;
    self->currentRequest_ = std::move(request);
    co_await self->RaisePropertyChangedAsync("CurrentRequest");
}

const mvvm::PropertyRegistry& AppPlayerViewModel::Properties() const
{
    // Built once and shared by all instances, which works because it holds member pointers rather
    // than object state. The qualified call takes the parent's entries without dispatching back to
    // this override.
    static const auto registry = mvvm::PropertyRegistry::Extending(PlayerViewModel::Properties())
                                     .Add("CurrentRequest", &AppPlayerViewModel::CurrentRequest,
                                          &AppPlayerViewModel::SetCurrentRequest);
    return registry;
}

} // namespace tavlo::player
