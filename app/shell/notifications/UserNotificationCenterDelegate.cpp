/*
 * Handles what the user does with a notification in one detached coroutine. DidReceiveResponse
 * starts HandleResponseAsync, which wraps HandleAsync with the completion guard and the logging of
 * failures. HandleAsync first lowers the badge, then, for the default action alone, raises the
 * application and routes the payload's key by its kind. The provider is held weakly, so a response
 * that comes after it has gone still lowers the badge but opens nothing.
 */
#include "app/shell/notifications/UserNotificationCenterDelegate.h"

#include "app/shell/notifications/INotificationActionService.h"
#include "app/shell/notifications/NotificationPayload.h"
#include "platform/async/FireAndForget.h"

namespace tavlo::shell {

namespace {
// Calls the handler when it goes out of scope, whichever way the handling ends.
class CompletionGuard {
public:
    explicit CompletionGuard(UserNotificationCenterDelegate::CompletionHandler handler)
        : handler_(std::move(handler))
    {}
    ~CompletionGuard()
    {
        // DidReceiveResponse passes an empty handler. Calling an empty std::function throws, and a
        // throw out of a destructor ends the process.
        if (handler_)
            handler_();
    }
    // A copy would run the handler a second time.
    CompletionGuard(const CompletionGuard&) = delete;
    CompletionGuard& operator=(const CompletionGuard&) = delete;

private:
    UserNotificationCenterDelegate::CompletionHandler handler_;
};
} // namespace

UserNotificationCenterDelegate::UserNotificationCenterDelegate(
    std::shared_ptr<di::ServiceProvider> provider,
    std::shared_ptr<device::NotificationCenter> center, std::shared_ptr<base::ILogger> logger,
    std::function<void()> bringToFront)
    : provider_(provider), center_(std::move(center)), logger_(std::move(logger)),
      bringToFront_(std::move(bringToFront))
{}

device::PresentationOptions
UserNotificationCenterDelegate::WillPresent(const device::DeliveredNotification&)
{
    return device::PresentationOptions::Badge | device::PresentationOptions::Sound |
           device::PresentationOptions::Alert;
}

void UserNotificationCenterDelegate::DidReceiveResponse(
    const device::NotificationResponse& response)
{
    // The coroutine takes the response by value, so it keeps its own copy once this reference has
    // gone.
    async::FireAndForget(HandleResponseAsync(response, {}), logger_);
}

std::int32_t
UserNotificationCenterDelegate::BadgeAfterOpening(std::int32_t current,
                                                  std::optional<std::int32_t> notificationBadge)
{
    // A missing badge counts as 0, and zero or less leaves the current number alone. Otherwise 5
    // with a badge of 2 gives 3, and 2 with a badge of 5 gives 0.
    const std::int32_t badge = notificationBadge.value_or(0);
    if (badge <= 0)
        return current;
    // Subtracted in 64 bits, because a very low `current` less a positive badge could overflow 32.
    const std::int64_t left = std::int64_t(current) - badge;
    return left >= 1 ? std::int32_t(left) : 0;
}

async::Task<void>
UserNotificationCenterDelegate::HandleResponseAsync(device::NotificationResponse response,
                                                    CompletionHandler completion)
{
    // The guard outlives every path below, a failure included, and runs the handler once.
    CompletionGuard guard(std::move(completion));
    try {
        co_await HandleAsync(std::move(response));
    } catch (const std::exception& error) {
        if (logger_)
            logger_->Error("Opening a notification failed: {}", error.what());
    }
}

async::Task<void> UserNotificationCenterDelegate::HandleAsync(device::NotificationResponse response)
{
    // Refers into the parameter, which lives in the coroutine frame and so stays valid across the
    // awaits below.
    const auto& request = response.Notification.Request;
    // Done before the action is looked at, so a response other than opening lowers the badge too.
    if (center_)
        center_->SetApplicationIconBadgeNumber(
            BadgeAfterOpening(center_->ApplicationIconBadgeNumber(), request.Content.Badge));
    if (response.ActionIdentifier != device::NotificationResponse::kDefaultActionIdentifier)
        co_return;
    // The user asked for the application by opening its notification.
    if (bringToFront_)
        bringToFront_();
    const auto payload = NotificationPayload::From(request);
    // The strong pointer keeps the provider alive until the awaited action has finished.
    auto provider = provider_.lock();
    auto actions = provider ? provider->TryResolve<INotificationActionService>() : nullptr;
    if (!actions || !payload.key)
        co_return;
    switch (payload.kind) {
    case NotificationPayload::Kind::Playlist: {
        auto shown = co_await actions->OpenPlaylistAsync(*payload.key);
        (void)shown;
        break;
    }
    case NotificationPayload::Kind::Download: {
        auto shown = co_await actions->OpenDownloadAsync(*payload.key);
        (void)shown;
        break;
    }
    case NotificationPayload::Kind::Other:
        break;
    }
}

} // namespace tavlo::shell
