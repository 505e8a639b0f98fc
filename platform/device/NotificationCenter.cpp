/*
 * Keeps requests until they are due, moves them to the delivered list and tells the delegate, the
 * desktop and the event subscribers. A request goes into the pending map first and gets its timer
 * second; when a timer runs out, DeliverDue sweeps the whole map by the clock instead of trusting
 * the timer for one entry. Responses travel back through Respond, which looks the notification up
 * in the delivered list. Everything lives in a shared State, so timers and desktop callbacks can
 * hold it weakly. Its mutex is not recursive, so delegates, events and notifiers are called only
 * after it is released.
 */
#include "platform/device/NotificationCenter.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/async/SystemDelaySource.h"
#include "platform/async/TaskPool.h"
#include "platform/device/FreedesktopNotifier.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace tavlo::device {

namespace {

// A request waiting for its time. The due time decides whether it is delivered; the timer only
// prompts the check.
struct Pending {
    NotificationRequest request;
    base::DateTime due;
    // Stops the timer of this request; null until it is scheduled.
    std::shared_ptr<async::CancellationTokenSource> timer;
};

void StopTimer(Pending& pending)
{
    if (pending.timer)
        pending.timer->request_stop();
}

} // namespace

// The mutex guards pending, delivered, delegate and badge. The clock, delay source, notifier and
// permission are set in the constructor and only read afterwards, so they are used without the
// lock.
struct NotificationCenter::State {
    std::shared_ptr<base::IClock> clock;
    std::shared_ptr<async::IDelaySource> delaySource;
    std::shared_ptr<IDesktopNotifier> desktopNotifier;
    Permission permission;

    mutable std::mutex mutex;
    std::map<std::string, Pending> pending;
    std::vector<DeliveredNotification> delivered;
    std::weak_ptr<INotificationCenterDelegate> delegate;
    std::int32_t badge = 0;

    base::Event<const DeliveredNotification&, PresentationOptions> presented;
    base::Event<std::int32_t> badgeChanged;
    // What the user did with a notification on the desktop comes back as a response.
    base::Subscription desktopResponses;

    // Timers hold the state weakly, so one that runs out after the centre is gone does nothing.
    static void Schedule(const std::shared_ptr<State>& state, const std::string& identifier,
                         base::TimeSpan interval);
    static std::size_t DeliverDue(const std::shared_ptr<State>& state);
    bool Respond(const std::string& identifier, std::string actionIdentifier);
    void SetBadge(std::int32_t number);
};

NotificationCenter::NotificationCenter(std::shared_ptr<base::IClock> clock,
                                       std::shared_ptr<IDesktopNotifier> desktopNotifier,
                                       Permission permission,
                                       std::shared_ptr<async::IDelaySource> delaySource)
    : state_(std::make_shared<State>())
{
    if (!clock)
        throw std::invalid_argument("NotificationCenter needs a clock");
    state_->clock = std::move(clock);
    state_->delaySource =
        delaySource ? std::move(delaySource) : async::SystemDelaySource::Instance();
    state_->desktopNotifier = std::move(desktopNotifier);
    state_->permission = permission;
    if (state_->desktopNotifier) {
        // A strong pointer here would close a ring: the state owns the notifier, whose event holds
        // this callback, which would own the state again. Neither would then be freed.
        std::weak_ptr<State> weakState = state_;
        state_->desktopResponses = state_->desktopNotifier->Responded().Subscribe(
            [weakState](const std::string& identifier, const std::string& action) {
                if (auto state = weakState.lock())
                    state->Respond(identifier, action);
            });
    }
}

NotificationCenter::~NotificationCenter()
{
    // Stops the waits at once instead of leaving them to run out against a state that is gone.
    RemoveAllPendingNotificationRequests();
}

std::shared_ptr<NotificationCenter> NotificationCenter::Current()
{
    static const auto current = std::make_shared<NotificationCenter>(
        std::make_shared<base::SystemClock>(),
        FreedesktopNotifier::Connect(base::FallbackLogger("Notifications")));
    return current;
}

// Asks nobody: the options have no influence, and the answer is the permission fixed at
// construction, with no error text even when denied.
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

// Checks identifier, interval and permission in that order and reports the first failure. A
// refused request leaves an already pending one with the same identifier untouched. The completion
// is posted to the main thread in both cases, so a caller must not expect it to have run on
// return.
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
        // Copied before the request is moved into the map, because Schedule still needs both.
        const auto identifier = request.Identifier;
        const auto interval = request.Trigger.Interval;
        {
            std::lock_guard lock(state_->mutex);
            // For a new identifier this creates an empty entry whose timer is null, so StopTimer
            // does nothing; for a known one it stops the old wait before the entry is overwritten.
            // With an interval of 10 seconds, a request added at 12:00:00 is due at 12:00:10.
            auto& slot = state_->pending[identifier];
            StopTimer(slot);
            slot = Pending{std::move(request), state_->clock->UtcNow() + interval, nullptr};
        }
        // Called outside the block above because Schedule takes the same mutex.
        State::Schedule(state_, identifier, interval);
    }
    if (completion) {
        async::MainThread::Instance().Post(
            [completion = std::move(completion), error = std::move(error)] { completion(error); });
    }
}

void NotificationCenter::State::Schedule(const std::shared_ptr<State>& state,
                                         const std::string& identifier, base::TimeSpan interval)
{
    // The new timer is stored in the entry before the wait starts, so a later removal or
    // replacement can stop it.
    auto timer = std::make_shared<async::CancellationTokenSource>();
    {
        std::lock_guard lock(state->mutex);
        auto found = state->pending.find(identifier);
        // The request may have been removed since the caller released the lock; then no timer is
        // started.
        if (found == state->pending.end())
            return;
        StopTimer(found->second);
        found->second.timer = timer;
    }
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine's frame, while captures would stay in the lambda object, which is destroyed
    // when Schedule returns and the wait is still running.
    auto wait = [](std::weak_ptr<State> weakState, std::shared_ptr<async::IDelaySource> delays,
                   base::TimeSpan span, async::CancellationToken token) -> async::Task<void> {
        bool stopped = false;
        try {
            co_await delays->DelayAsync(span, std::move(token));
        } catch (const async::OperationCanceledError&) {
            // The request was replaced or removed.
            stopped = true;
        }
        if (stopped)
            co_return;
        if (auto strong = weakState.lock())
            DeliverDue(strong);
    };
    async::FireAndForget(async::MainThread::Instance().GetExecutor(),
                         wait(state, state->delaySource, interval, timer->get_token()));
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
        StopTimer(found->second);
        state_->pending.erase(found);
    }
}

void NotificationCenter::RemoveAllPendingNotificationRequests()
{
    std::lock_guard lock(state_->mutex);
    for (auto& [identifier, entry] : state_->pending)
        StopTimer(entry);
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
    return State::DeliverDue(state_);
}

// Works in two phases: under the lock it collects what is due and updates both lists, then without
// the lock it presents the collected copies. Delegates and subscribers may therefore add, remove
// or query requests from their callbacks.
std::size_t NotificationCenter::State::DeliverDue(const std::shared_ptr<State>& state)
{
    std::vector<DeliveredNotification> due;
    std::vector<std::pair<std::string, base::TimeSpan>> repeating;
    std::shared_ptr<INotificationCenterDelegate> delegate;
    {
        std::lock_guard lock(state->mutex);
        const auto now = state->clock->UtcNow();
        for (auto it = state->pending.begin(); it != state->pending.end();) {
            if (it->second.due > now) {
                ++it;
                continue;
            }
            DeliveredNotification notification{it->second.request, now};
            // A notification delivered again under its identifier replaces the older one.
            std::erase_if(state->delivered, [&](const DeliveredNotification& old) {
                return old.Request.Identifier == notification.Request.Identifier;
            });
            state->delivered.push_back(notification);
            due.push_back(std::move(notification));
            const auto& trigger = it->second.request.Trigger;
            if (trigger.Repeats) {
                // Counts from the actual delivery, not from the missed due time. A 60-second
                // request due at 12:00:00 but delivered at 12:00:05 is next due at 12:01:05, and
                // missed rounds are not made up.
                it->second.due = now + trigger.Interval;
                repeating.emplace_back(it->first, trigger.Interval);
                ++it;
            } else {
                // Delivered by hand before its timer ran out: that timer has nothing left to do.
                StopTimer(it->second);
                it = state->pending.erase(it);
            }
        }
        // The strong pointer keeps the delegate alive until the loop below ends. One that has
        // already gone counts as no delegate.
        delegate = state->delegate.lock();
    }
    // Schedule locks the mutex itself, so the repeats were only noted above.
    for (const auto& [identifier, interval] : repeating)
        Schedule(state, identifier, interval);

    for (const auto& notification : due) {
        // Without a delegate all three options apply. Sound is not acted on here; it only travels
        // to the subscribers of Presented.
        const auto options = delegate ? delegate->WillPresent(notification)
                                      : PresentationOptions::Alert | PresentationOptions::Sound |
                                            PresentationOptions::Badge;
        if (HasOption(options, PresentationOptions::Badge) && notification.Request.Content.Badge)
            state->SetBadge(*notification.Request.Content.Badge);
        if (HasOption(options, PresentationOptions::Alert) && state->desktopNotifier) {
            // A notifier may wait on the desktop's service; keep that off the main thread.
            async::TaskPool::Instance().Post(
                [notifier = state->desktopNotifier, request = notification.Request] {
                    notifier->Show(request);
                });
        }
        state->presented.Raise(notification, options);
    }
    return due.size();
}

bool NotificationCenter::Respond(const std::string& identifier, std::string actionIdentifier)
{
    return state_->Respond(identifier, std::move(actionIdentifier));
}

// Copies the notification and the delegate under the lock and calls the delegate after it. True
// means the notification was found, even if no delegate heard of it. The entry stays in the
// delivered list, so a second response to the same identifier succeeds too.
bool NotificationCenter::State::Respond(const std::string& identifier, std::string actionIdentifier)
{
    std::optional<DeliveredNotification> notification;
    std::shared_ptr<INotificationCenterDelegate> current;
    {
        std::lock_guard lock(mutex);
        for (const auto& shown : delivered)
            if (shown.Request.Identifier == identifier)
                notification = shown;
        current = delegate.lock();
    }
    if (!notification)
        return false;
    if (current)
        current->DidReceiveResponse(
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
    state_->SetBadge(number);
}

// An unchanged number raises no event and does not reach the desktop. Setting 3 twice announces it
// once.
void NotificationCenter::State::SetBadge(std::int32_t number)
{
    {
        std::lock_guard lock(mutex);
        if (badge == number)
            return;
        badge = number;
    }
    badgeChanged.Raise(number);
    if (desktopNotifier)
        desktopNotifier->ShowBadge(number);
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
