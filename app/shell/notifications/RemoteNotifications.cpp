/*
 * Connects a push hub to the application delegate: tokens from the registrar and events from the
 * hub both end in calls on it. Register supplies the lazily built services, and Start resolves
 * them, subscribes, and launches the permission request and the connection without waiting for
 * either. The returned object owns the subscriptions, and destroying it ends delivery and starts
 * the disconnect.
 */
#include "app/shell/notifications/RemoteNotifications.h"

#include "app/shell/startup/AppDelegate.h"
#include "core/app/services/StoredPushHubSettings.h"
#include "net/HubEventStream.h"
#include "net/PushRegistrationService.h"
#include "platform/async/DefaultDelaySource.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/MainThread.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Preferences.h"
#include "platform/device/NotificationCenter.h"
#include "platform/device/RemoteNotificationRegistrar.h"
#include "platform/di/ServiceCollection.h"

#include <nlohmann/json.hpp>

namespace tavlo::shell {

// Nothing is built here; the factories resolve their dependencies on first use, so their order
// does not matter. The preferences, logger factory and notification center are resolved but not
// registered here, so the container must get them elsewhere.
void RemoteNotifications::Register(di::ServiceCollection& services)
{
    services.AddFactory<device::RemoteNotificationRegistrar>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<device::RemoteNotificationRegistrar>(
                p.Resolve<base::Preferences>());
        });
    services.AddFactory<app::StoredPushHubSettings>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<app::StoredPushHubSettings>(
                p.Resolve<base::Preferences>(),
                base::AppFolders::Config() / app::StoredPushHubSettings::kKeyFileName);
        });
    services.AddFactory<net::PushRegistrationService>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<net::PushRegistrationService>(
                p.Resolve<base::ILoggerFactory>()->CreateLogger("PushRegistration"),
                p.Resolve<app::StoredPushHubSettings>(), p.Resolve<device::NotificationCenter>(),
                p.Resolve<device::RemoteNotificationRegistrar>());
        });
    services.AddFactory<net::IRealtimeEventSource>(
        di::Lifetime::LazySingleton,
        [](di::ServiceProvider& p) -> std::shared_ptr<net::IRealtimeEventSource> {
            auto settings = p.Resolve<app::StoredPushHubSettings>();
            auto connection = net::PushHubConnection::Parse(settings->ConnectionString());
            // Without a usable hub, resolving still gives a plain event source instead of null. As
            // a singleton, the choice is made once, so settings changed after the first resolve do
            // not replace the source.
            if (!settings->IsConfigured() || !connection)
                return std::make_shared<net::RealtimeEventSource>();
            // The delay source is optional in the container; the default one fills in.
            auto delays = p.TryResolve<async::IDelaySource>();
            return std::make_shared<net::HubEventStream>(
                std::move(*connection), settings->HubPath(),
                p.Resolve<device::RemoteNotificationRegistrar>()->DeviceTokenBytes(),
                delays ? delays : async::DefaultDelaySource(),
                p.Resolve<base::ILoggerFactory>()->CreateLogger("PushHubEvents"));
        });
}

std::unique_ptr<RemoteNotifications>
RemoteNotifications::Start(const std::shared_ptr<di::ServiceProvider>& provider,
                           AppDelegate& delegate, std::shared_ptr<base::ILogger> logger)
{
    // A null result means that remote notifications are off, not that starting failed with an
    // error, so callers must check for it. Both checks come before any subscription or connection
    // is made.
    auto settings = provider->Resolve<app::StoredPushHubSettings>();
    if (!settings->IsConfigured()) {
        logger->Info("No push hub is configured; remote notifications stay off");
        return nullptr;
    }
    if (!net::PushHubConnection::Parse(settings->ConnectionString())) {
        logger->Warning("The push hub needs an http or https address, and https to send its key "
                        "to another machine; remote notifications stay off");
        return nullptr;
    }
    std::unique_ptr<RemoteNotifications> remote(new RemoteNotifications());
    // Held as a raw pointer by both subscriptions, so the delegate must outlive the returned
    // object.
    auto* handler = &delegate;
    // The registrar answers on the main thread, as a phone's system hands its token over.
    remote->registered_ =
        provider->Resolve<device::RemoteNotificationRegistrar>()->DidRegister().Subscribe(
            [handler](const std::string& token) {
                handler->DidRegisterForRemoteNotifications(token);
            });
    auto push = provider->Resolve<net::PushRegistrationService>();
    // The service is a parameter, not a capture: a coroutine copies its parameters into its frame,
    // while captures live in the lambda object, which is gone once Start returns.
    auto askPermission =
        [](std::shared_ptr<net::PushRegistrationService> push) -> async::Task<void> {
        co_await push->RequestPermissionAsync();
    };
    async::FireAndForget(askPermission(push), logger);

    remote->events_ = provider->Resolve<net::IRealtimeEventSource>();
    // A posted task can still be waiting when this object is destroyed. The weak flag lets it
    // notice that, and the weak service pointer keeps the queue from prolonging the service's
    // life.
    std::weak_ptr<bool> alive = remote->alive_;
    std::weak_ptr<net::PushRegistrationService> weakPush = push;
    // Subscribing comes before connecting, so events raised while the connection is being set up
    // are not missed.
    remote->received_ = remote->events_->EventRaised().Subscribe(
        [alive, handler, weakPush, logger](const net::RealtimeEvent& event) {
            // The event is copied into the task, as the reference need not outlast the callback.
            async::MainThread::Instance().Post([alive, handler, weakPush, logger, event] {
                if (!alive.lock())
                    return;
                // With exceptions turned off, a malformed payload gives a discarded value, which
                // is logged and dropped before either receiver sees it.
                auto payload = nlohmann::json::parse(event.Payload, nullptr, false);
                if (payload.is_discarded()) {
                    logger->Warning("Dropped a remote notification that is not JSON");
                    return;
                }
                // The text goes to the push registration's listeners, the payload to the core.
                if (auto push = weakPush.lock())
                    push->ReceiveMessage(event.Payload);
                handler->DidReceiveRemoteNotification(payload);
            });
        });
    auto connect = [](std::shared_ptr<net::IRealtimeEventSource> events) -> async::Task<void> {
        co_await events->ConnectAsync();
    };
    async::FireAndForget(connect(remote->events_), logger);
    return remote;
}

RemoteNotifications::~RemoteNotifications()
{
    // The subscriptions go first so that no new tasks are posted, then the flag expires so that
    // tasks already queued return without touching the delegate.
    received_ = {};
    registered_ = {};
    alive_.reset();
    if (events_) {
        auto disconnect =
            [](std::shared_ptr<net::IRealtimeEventSource> events) -> async::Task<void> {
            co_await events->DisconnectAsync();
        };
        // The coroutine holds its own shared pointer, so the event source lives until the
        // disconnect ends, even though this object is gone by then.
        async::FireAndForget(disconnect(events_));
    }
}

} // namespace tavlo::shell
