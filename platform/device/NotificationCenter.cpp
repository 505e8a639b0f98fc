#include "platform/device/NotificationCenter.h"

#include "platform/async/MainThread.h"
#include "platform/async/TaskPool.h"
#include "platform/device/LibnotifyDesktopNotifier.h"

#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>

namespace tavlo::device {

namespace {

struct Pending {
    NotificationRequest request;
    base::DateTime due;
    std::shared_ptr<boost::asio::steady_timer> timer;
};

} // namespace

struct NotificationCenter::State {
    std::shared_ptr<base::IClock> clock;
    std::shared_ptr<IDesktopNotifier> desktopNotifier;
    Permission permission;

    mutable std::mutex mutex;
    std::map<std::string, Pending> pending;
    std::vector<DeliveredNotification> delivered;
    std::weak_ptr<INotificationCenterDelegate> delegate;
    std::int32_t badge = 0;

    base::Event<const DeliveredNotification&, PresentationOptions> presented;
    base::Event<std::int32_t> badgeChanged;
};

NotificationCenter::NotificationCenter(std::shared_ptr<base::IClock> clock,
                                       std::shared_ptr<IDesktopNotifier> desktopNotifier,
                                       Permission permission)
    : state_(std::make_shared<State>())
{
    if (!clock)
        throw std::invalid_argument("NotificationCenter needs a clock");
    state_->clock = std::move(clock);
    state_->desktopNotifier = std::move(desktopNotifier);
    state_->permission = permission;
}

NotificationCenter::~NotificationCenter()
{
    RemoveAllPendingNotificationRequests();
}

std::shared_ptr<NotificationCenter> NotificationCenter::Current()
{
    static const auto current = std::make_shared<NotificationCenter>(
        std::make_shared<base::SystemClock>(), std::make_shared<LibnotifyDesktopNotifier>());
    return current;
}

async::Task<AuthorizationResult> NotificationCenter::RequestAuthorizationAsync(AuthorizationOptions)
{
    AuthorizationResult result;
    result.Granted = IsAuthorized();
    co_return result;
}

bool NotificationCenter::IsAuthorized() const
{
    return state_->permission == Permission::Allowed;
}

void NotificationCenter::SetDelegate(std::weak_ptr<INotificationCenterDelegate> delegate)
{
    std::lock_guard lock(state_->mutex);
    state_->delegate = std::move(delegate);
}

void NotificationCenter::AddNotificationRequest(NotificationRequest request,
                                                AddCompletion completion)
{
    std::optional<std::string> error;
    if (request.Identifier.empty())
        error = "a notification request needs an identifier";
    else if (request.Trigger.Interval.Ticks() <= 0)
        error = "the trigger interval of notification request '" + request.Identifier +
                "' must be positive";
    else if (!IsAuthorized())
        error = "notifications are not allowed for this application";

    if (!error) {
        const auto identifier = request.Identifier;
        const auto interval = request.Trigger.Interval;
        {
            std::lock_guard lock(state_->mutex);
            auto& slot = state_->pending[identifier];
            if (slot.timer)
                slot.timer->cancel();
            slot = Pending{std::move(request), state_->clock->UtcNow() + interval, nullptr};
        }
        Schedule(identifier, interval);
    }
    if (completion) {
        async::MainThread::Instance().Post(
            [completion = std::move(completion), error = std::move(error)] { completion(error); });
    }
}

void NotificationCenter::Schedule(const std::string& identifier, base::TimeSpan interval)
{
    auto timer =
        std::make_shared<boost::asio::steady_timer>(async::MainThread::Instance().GetExecutor());
    timer->expires_after(std::chrono::microseconds(interval.Ticks() / 10));
    {
        std::lock_guard lock(state_->mutex);
        auto found = state_->pending.find(identifier);
        if (found == state_->pending.end())
            return;
        found->second.timer = timer;
    }
    std::weak_ptr<State> weakState = state_;
    auto* self = this;
    timer->async_wait([weakState, self](const boost::system::error_code& error) {
        // A cancelled timer belongs to a request that was replaced or removed (or a centre that
        // is going away), so only a timer that ran out may touch the centre.
        if (error || weakState.expired())
            return;
        self->DeliverDueNotifications();
    });
}

std::vector<NotificationRequest> NotificationCenter::PendingNotificationRequests() const
{
    std::lock_guard lock(state_->mutex);
    std::vector<NotificationRequest> requests;
    for (const auto& [identifier, entry] : state_->pending)
        requests.push_back(entry.request);
    return requests;
}

void NotificationCenter::RemovePendingNotificationRequests(
    const std::vector<std::string>& identifiers)
{
    std::lock_guard lock(state_->mutex);
    for (const auto& identifier : identifiers) {
        auto found = state_->pending.find(identifier);
        if (found == state_->pending.end())
            continue;
        if (found->second.timer)
            found->second.timer->cancel();
        state_->pending.erase(found);
    }
}

void NotificationCenter::RemoveAllPendingNotificationRequests()
{
    std::lock_guard lock(state_->mutex);
    for (auto& [identifier, entry] : state_->pending)
        if (entry.timer)
            entry.timer->cancel();
    state_->pending.clear();
}

std::vector<DeliveredNotification> NotificationCenter::DeliveredNotifications() const
{
    std::lock_guard lock(state_->mutex);
    return state_->delivered;
}

void NotificationCenter::RemoveDeliveredNotifications(const std::vector<std::string>& identifiers)
{
    std::lock_guard lock(state_->mutex);
    std::erase_if(state_->delivered, [&](const DeliveredNotification& notification) {
        return std::find(identifiers.begin(), identifiers.end(), notification.Request.Identifier) !=
               identifiers.end();
    });
}

void NotificationCenter::RemoveAllDeliveredNotifications()
{
    std::lock_guard lock(state_->mutex);
    state_->delivered.clear();
}

std::size_t NotificationCenter::DeliverDueNotifications()
{
    std::vector<DeliveredNotification> due;
    std::vector<std::pair<std::string, base::TimeSpan>> repeating;
    std::shared_ptr<INotificationCenterDelegate> delegate;
    {
        std::lock_guard lock(state_->mutex);
        const auto now = state_->clock->UtcNow();
        for (auto it = state_->pending.begin(); it != state_->pending.end();) {
            if (it->second.due > now) {
                ++it;
                continue;
            }
            DeliveredNotification notification{it->second.request, now};
            // A notification delivered again under its identifier replaces the older one.
            std::erase_if(state_->delivered, [&](const DeliveredNotification& old) {
                return old.Request.Identifier == notification.Request.Identifier;
            });
            state_->delivered.push_back(notification);
            due.push_back(std::move(notification));
            const auto& trigger = it->second.request.Trigger;
            if (trigger.Repeats) {
                it->second.due = now + trigger.Interval;
                repeating.emplace_back(it->first, trigger.Interval);
                ++it;
            } else {
                it = state_->pending.erase(it);
            }
        }
        delegate = state_->delegate.lock();
    }
    for (const auto& [identifier, interval] : repeating)
        Schedule(identifier, interval);

    for (const auto& notification : due) {
        const auto options = delegate ? delegate->WillPresent(notification)
                                      : PresentationOptions::Alert | PresentationOptions::Sound |
                                            PresentationOptions::Badge;
        if (HasOption(options, PresentationOptions::Badge) && notification.Request.Content.Badge)
            SetApplicationIconBadgeNumber(*notification.Request.Content.Badge);
        if (HasOption(options, PresentationOptions::Alert) && state_->desktopNotifier) {
            // The desktop service answers over the session bus; keep that off the main thread.
            async::TaskPool::Instance().Post(
                [notifier = state_->desktopNotifier, request = notification.Request] {
                    notifier->Show(request);
                });
        }
        state_->presented.Raise(notification, options);
    }
    return due.size();
}

bool NotificationCenter::Respond(const std::string& identifier, std::string actionIdentifier)
{
    std::optional<DeliveredNotification> notification;
    std::shared_ptr<INotificationCenterDelegate> delegate;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& delivered : state_->delivered)
            if (delivered.Request.Identifier == identifier)
                notification = delivered;
        delegate = state_->delegate.lock();
    }
    if (!notification)
        return false;
    if (delegate)
        delegate->DidReceiveResponse(
            NotificationResponse{*notification, std::move(actionIdentifier)});
    return true;
}

std::int32_t NotificationCenter::ApplicationIconBadgeNumber() const
{
    std::lock_guard lock(state_->mutex);
    return state_->badge;
}

void NotificationCenter::SetApplicationIconBadgeNumber(std::int32_t number)
{
    {
        std::lock_guard lock(state_->mutex);
        if (state_->badge == number)
            return;
        state_->badge = number;
    }
    state_->badgeChanged.Raise(number);
}

base::Event<const DeliveredNotification&, PresentationOptions>& NotificationCenter::Presented()
{
    return state_->presented;
}

base::Event<std::int32_t>& NotificationCenter::BadgeChanged()
{
    return state_->badgeChanged;
}

} // namespace tavlo::device
