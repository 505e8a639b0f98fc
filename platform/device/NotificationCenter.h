#pragma once

#include "platform/async/IDelaySource.h"
#include "platform/async/Task.h"
#include "platform/base/Clock.h"
#include "platform/base/Event.h"
#include "platform/device/IDesktopNotifier.h"
#include "platform/device/INotificationCenterDelegate.h"
#include "platform/device/NotificationRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::device {

// The desktop's notification centre: permission, requests that fire after a time interval, the
// list of delivered notifications, the application's delegate and the application badge.
// Requests fire from timers on the main thread (waiting on `delaySource`, the machine's clock when
// none is given); a delivered notification is offered to the
// delegate, announced through Presented (the shell draws its banner from it) and, when the
// delegate asks for an alert or there is no delegate, shown on the desktop as well; what the user
// does with it there comes back as a response, and the badge goes to the desktop too.
// Any thread may add and remove requests; delivery, responses and the delegate run on the main
// thread.
class NotificationCenter {
public:
    // Called once when the request was accepted (no error) or refused (the reason).
    using AddCompletion = std::function<void(std::optional<std::string> error)>;
    enum class Permission { Allowed, Denied };

    explicit NotificationCenter(std::shared_ptr<base::IClock> clock,
                                std::shared_ptr<IDesktopNotifier> desktopNotifier = nullptr,
                                Permission permission = Permission::Allowed,
                                std::shared_ptr<async::IDelaySource> delaySource = nullptr);
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process's centre: system clock, the desktop's notification server on the session bus.
    static std::shared_ptr<NotificationCenter> Current();

    // A desktop user has already allowed notifications unless the centre was made with Denied.
    async::Task<AuthorizationResult> RequestAuthorizationAsync(AuthorizationOptions options);
    bool IsAuthorized() const;

    // The delegate is borrowed: the application keeps it alive.
    void SetDelegate(std::weak_ptr<INotificationCenterDelegate> delegate);

    // Schedules `request`; one with the same identifier replaces the pending one. The completion
    // runs on the main thread.
    void AddNotificationRequest(NotificationRequest request, AddCompletion completion = {});
    std::vector<NotificationRequest> PendingNotificationRequests() const;
    void RemovePendingNotificationRequests(const std::vector<std::string>& identifiers);
    void RemoveAllPendingNotificationRequests();

    std::vector<DeliveredNotification> DeliveredNotifications() const;
    void RemoveDeliveredNotifications(const std::vector<std::string>& identifiers);
    void RemoveAllDeliveredNotifications();

    // Delivers every pending request whose time has come by the clock; answers how many. The
    // timers call it; a host may call it too. Main thread.
    std::size_t DeliverDueNotifications();
    // The user acted on a delivered notification (clicked its banner, chose an action). Answers
    // false when no such notification was delivered. Main thread.
    bool Respond(const std::string& identifier,
                 std::string actionIdentifier = NotificationResponse::kDefaultActionIdentifier);

    std::int32_t ApplicationIconBadgeNumber() const;
    // Zero clears the badge.
    void SetApplicationIconBadgeNumber(std::int32_t number);

    base::Event<const DeliveredNotification&, PresentationOptions>& Presented();
    base::Event<std::int32_t>& BadgeChanged();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace tavlo::device
