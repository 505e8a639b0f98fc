#include "core/app/PlaybackRestarter.h"

#include "platform/async/FireAndForget.h"
#include "platform/base/Redaction.h"
#include "platform/mvvm/WeakSubscription.h"

#include <stdexcept>

namespace tavlo::app {

namespace {

// Opens without touching the restarter, so an open in flight needs nothing it may lose. A null
// opener opens nothing.
async::Task<void> Open(std::shared_ptr<IPlaybackOpener> opener, std::string address, std::any extra,
                       std::optional<base::TimeSpan> start, std::int32_t option)
{
    if (!opener)
        co_return;
    const bool taken =
        co_await opener->OpenAsync(std::move(address), std::move(extra), start, option);
    static_cast<void>(taken);
}

} // namespace

PlaybackRestarter::PlaybackRestarter(std::shared_ptr<IRestartablePlayer> player,
                                     std::shared_ptr<IPlaybackOpener> opener,
                                     std::shared_ptr<IPlaybackOptionSource> options,
                                     std::shared_ptr<base::ILoggerFactory> loggerFactory)
    : player_(std::move(player)), opener_(std::move(opener)), options_(std::move(options))
{
    if (!player_ || !opener_ || !options_ || !loggerFactory)
        throw std::invalid_argument(
            "PlaybackRestarter needs a player, an opener, an option source and a logger factory");
    logger_ = loggerFactory->CreateLogger("PlaybackRestarter");
}

void PlaybackRestarter::Subscribe()
{
    const auto self = shared_from_this();
    subscriptions_.push_back(
        mvvm::WeakSubscribe(player_->PlaybackStarted(), self, [](PlaybackRestarter& restarter) {
            restarter.restarts_ = 0;
            restarter.OnPlayerEvent();
        }));
    subscriptions_.push_back(
        mvvm::WeakSubscribe(player_->PlaybackFailed(), self,
                            [](PlaybackRestarter& restarter) { restarter.OnRestartEvent(); }));
    subscriptions_.push_back(
        mvvm::WeakSubscribe(player_->PlaybackEnded(), self,
                            [](PlaybackRestarter& restarter) { restarter.OnRestartEvent(); }));
}

void PlaybackRestarter::SetCurrentItem(std::shared_ptr<PlayableItem> item)
{
    currentItem_ = std::move(item);
}

async::Task<void> PlaybackRestarter::OpenAsync(std::shared_ptr<PlayableItem> item, std::any extra)
{
    // The item is remembered at the call, not when the returned task first runs.
    currentItem_ = item;
    restarts_ = 0;
    if (!item || !item->Address)
        return Open(nullptr, {}, {}, std::nullopt, 0);
    return Open(opener_, *item->Address, std::move(extra), std::nullopt,
                options_->PlaybackOption());
}

void PlaybackRestarter::OnPlayerEvent()
{}

void PlaybackRestarter::OnRestartEvent()
{
    if (!currentItem_ || !currentItem_->Address)
        return;
    const auto& address = *currentItem_->Address;
    if (restarts_ >= kMaxRestarts) {
        logger_->Warning("not restarting {}: {} restarts in a row did not bring it back",
                         base::RedactAddress(address), restarts_);
        return;
    }
    ++restarts_;
    // The position is the one at the moment of the event. This runs inside the player's event
    // raise, so a failure is logged here instead of thrown into the raise.
    try {
        const auto start = player_->CurrentPosition();
        const std::int32_t option = options_->PlaybackOption();
        logger_->Info("restarting {} at {} s", base::RedactAddress(address), start.TotalSeconds());
        async::FireAndForget(Open(opener_, address, std::any(), start, option), logger_);
    } catch (...) {
        logger_->Error(std::current_exception(), "restarting playback failed");
    }
}

} // namespace tavlo::app
