#pragma once

#include "platform/base/Logger.h"
#include "platform/base/Subscription.h"

#include <memory>

namespace tavlo::di {
class ServiceCollection;
class ServiceProvider;
} // namespace tavlo::di
namespace tavlo::net {
class IRealtimeEventSource;
}

namespace tavlo::shell {

class AppDelegate;

// Remote notifications on the desktop, which has no phone push service: where a push hub is
// configured, the push registration asks for permission, the registrar hands the installation's
// token to the application and the application registers it with the hub; the hub's event
// stream then stands in for the push service, and each event's data reaches the core as a
// remote notification does. An event that is not JSON is logged and dropped. Unconfigured (the
// default) nothing is asked for and nothing is sent anywhere. Main thread.
class RemoteNotifications {
public:
    // The registrar, the hub's settings, the push registration and the realtime channel (the
    // hub's event stream where a hub is configured, else the channel that keeps no connection).
    static void Register(di::ServiceCollection& services);

    // Starts the registration and listens to the hub. Answers null, and says once in `logger`
    // why remote notifications are off, when no usable hub is configured. `delegate` outlives
    // the answer.
    static std::unique_ptr<RemoteNotifications>
    Start(const std::shared_ptr<di::ServiceProvider>& provider, AppDelegate& delegate,
          std::shared_ptr<base::ILogger> logger);
    // Stops listening.
    ~RemoteNotifications();
    RemoteNotifications(const RemoteNotifications&) = delete;
    RemoteNotifications& operator=(const RemoteNotifications&) = delete;

private:
    RemoteNotifications() = default;

    std::shared_ptr<net::IRealtimeEventSource> events_;
    // Posted hand-overs that find it gone do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    base::Subscription registered_;
    base::Subscription received_;
};

} // namespace tavlo::shell
