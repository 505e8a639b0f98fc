#pragma once

#include "platform/async/Task.h"
#include "platform/base/Logger.h"
#include "platform/device/INotificationCenterDelegate.h"
#include "platform/device/NotificationCenter.h"
#include "platform/di/ServiceProvider.h"

#include <functional>
#include <memory>

namespace tavlo::shell {

// The application's side of the notification centre. A notification that arrives while Tavlo
// runs is shown with badge, sound and alert. Opening a delivered notification lowers the badge
// by the notification's own badge, and hands its payload to the notification-action service
// when one is registered; opening one also brings the window to the front. The completion
// handler of a response runs exactly once, on every path, a failing action included (which is
// logged, never thrown). Main thread.
class UserNotificationCenterDelegate : public device::INotificationCenterDelegate {
public:
    using CompletionHandler = std::function<void()>;

    UserNotificationCenterDelegate(std::shared_ptr<di::ServiceProvider> provider,
                                   std::shared_ptr<device::NotificationCenter> center,
                                   std::shared_ptr<base::ILogger> logger,
                                   std::function<void()> bringToFront = {});

    device::PresentationOptions
    WillPresent(const device::DeliveredNotification& notification) override;
    // Starts the response handling without waiting for it.
    void DidReceiveResponse(const device::NotificationResponse& response) override;

    async::Task<void> HandleResponseAsync(device::NotificationResponse response,
                                          CompletionHandler completion);

    // The badge left after opening a notification that carried `notificationBadge` while the
    // application showed `current`.
    static std::int32_t BadgeAfterOpening(std::int32_t current,
                                          std::optional<std::int32_t> notificationBadge);

private:
    async::Task<void> HandleAsync(device::NotificationResponse response);

    std::weak_ptr<di::ServiceProvider> provider_;
    std::shared_ptr<device::NotificationCenter> center_;
    std::shared_ptr<base::ILogger> logger_;
    std::function<void()> bringToFront_;
};

} // namespace tavlo::shell
