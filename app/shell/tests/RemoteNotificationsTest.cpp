/*
 * Starts remote notifications against a push hub on the loopback interface and checks what is sent
 * to it and what comes back. Start fills a container, builds the delegate and calls
 * RemoteNotifications::Start, which returns null when the stored hub settings cannot be used. With
 * a usable hub the device token is registered by two POST requests while an event stream is read
 * beside them, and a playlist address from that stream ends up in the payload inbox. The settings
 * have to be stored before Start is called.
 */
#include "app/shell/notifications/RemoteNotifications.h"

#include "app/shell/startup/AppDelegate.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "core/app/services/StoredPushHubSettings.h"
#include "net/EncodingHelpers.h"
#include "net/RealtimeEventSource.h"
#include "net/tests/LoopbackServer.h"
#include "platform/async/ManualDelaySource.h"
#include "platform/async/SyncWait.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/Preferences.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/device/NotificationCenter.h"
#include "platform/device/RemoteNotificationRegistrar.h"
#include "platform/di/ServiceCollection.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::shell {
namespace {

using tavlo::testing::PumpMainUntil;

// The application's side as far as remote notifications reach: the container the start-up
// fills, the delegate, and the payload inbox of the playlist road.
class RemoteNotificationsTest : public ::testing::Test {
protected:
    // Called by each test instead of from SetUp, so that the hub's settings can be stored first.
    // It may be called again: the container and the delegate are then new, while the logs,
    // preferences and inbox are the fixture's own and carry over.
    void Start()
    {
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(logs);
        services.AddInstance(preferences);
        services.AddInstance(
            std::make_shared<device::NotificationCenter>(std::make_shared<base::ManualClock>()));
        services.AddInstance<async::IDelaySource>(delays);
        services.AddInstance(inbox);
        // Adds its services to the collection, so it has to come before Build.
        RemoteNotifications::Register(services);
        provider = services.Build();
        delegate =
            std::make_unique<AppDelegate>(provider, provider->Resolve<device::NotificationCenter>(),
                                          std::vector<std::string>{"tavlo"});
        remote = RemoteNotifications::Start(provider, *delegate, logs->CreateLogger("Remote"));
    }
    void TearDown() override
    {
        // The notifications were started with a reference to the delegate, so they go first.
        remote.reset();
        delegate.reset();
    }
    // The addresses the payload inbox raises once it is checked.
    std::vector<std::string> RaisedAddresses()
    {
        std::vector<std::string> addresses;
        // Subscribed before the check, since addresses raised earlier would be missed. The
        // subscription is held in a local so that it lasts through the check, and SyncWait returns
        // only when the check is done, so the list is complete.
        auto subscription = inbox->Raised.Subscribe(
            [&](const void*, std::string address) { addresses.push_back(std::move(address)); });
        async::SyncWait(inbox->CheckAsync({}));
        return addresses;
    }

    // Declared before the preferences, whose path lies inside it, and therefore destroyed after
    // them.
    tavlo::testing::TempDir folder;
    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<base::Preferences> preferences =
        std::make_shared<base::Preferences>(folder / "preferences");
    std::shared_ptr<async::ManualDelaySource> delays = std::make_shared<async::ManualDelaySource>();
    std::shared_ptr<app::PlaylistPayloadInbox> inbox =
        std::make_shared<app::PlaylistPayloadInbox>(logs);
    std::shared_ptr<di::ServiceProvider> provider;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<RemoteNotifications> remote;
};

TEST_F(RemoteNotificationsTest, WithAHubTheTokenIsRegisteredAndItsEventsReachTheCore)
{
    net::testing::LoopbackServer hub;
    hub.Post("/hubs/tavlo/registrations/unregister",
             [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    hub.Post("/hubs/tavlo/registrations",
             [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    // Three events, each ended by a blank line as server-sent events require: one with the
    // application's part, one that is not JSON, and one that is JSON but lacks that part.
    hub.Get("/hubs/tavlo/events", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("data: {\"tavlo\": {\"playlist\": \"https://example.org/p.m3u\"}}\n\n"
                             "data: not json\n\n"
                             "data: {\"other\": 1}\n\n",
                             "text/event-stream");
    });
    // The routes are in place before the server starts, so no request can find one of them
    // missing.
    hub.Start();
    preferences->Set(app::StoredPushHubSettings::kAddressKey, hub.Address());
    preferences->Set(app::StoredPushHubSettings::kHubNameKey, "tavlo");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Start. The line end must not reach the hub: the header expected below is exactly "Bearer
    // hub-secret".
    std::ofstream(base::AppFolders::Config() / app::StoredPushHubSettings::kKeyFileName)
        << "hub-secret\n";
    Start();
    ASSERT_NE(remote, nullptr);

    // Permission, the registrar's token, the delegate, the hub: unregister, then register.
    ASSERT_TRUE(PumpMainUntil([&] { return hub.Requests().size() >= 3; }));
    // The count of requests tells only that the stream was asked for, not that its events were
    // handled, so the log is awaited too.
    ASSERT_TRUE(PumpMainUntil([&] { return logs->Contains("application's part"); }));
    std::vector<std::string> routes;
    for (const auto& request : hub.Requests()) {
        routes.push_back(request.Method + " " + request.Path);
        EXPECT_EQ(request.Authorization, "Bearer hub-secret");
    }
    // The stream is opened beside the registration; the registration's two steps keep order.
    std::erase(routes, "GET /hubs/tavlo/events");
    EXPECT_EQ(routes, (std::vector<std::string>{"POST /hubs/tavlo/registrations/unregister",
                                                "POST /hubs/tavlo/registrations"}));
    // Taken from the registrar's own bytes, so the test does not depend on a particular token.
    const auto token = net::EncodingHelpers::ToHex(
        provider->Resolve<device::RemoteNotificationRegistrar>()->DeviceTokenBytes());
    for (const auto& request : hub.Requests()) {
        if (request.Method == "POST") {
            // The closing quote is part of the search, so a longer token that merely begins with
            // this one does not match. Both POST requests must name the same device.
            EXPECT_NE(request.Body.find("\"deviceToken\":\"" + token + "\""), std::string::npos);
        }
    }
    // The event with the application's part reached the playlist road; the others were logged.
    EXPECT_EQ(RaisedAddresses(), std::vector<std::string>{"https://example.org/p.m3u"});
    EXPECT_TRUE(logs->Contains("not JSON"));
    // The key goes out in the request headers but must stay out of the logs.
    EXPECT_FALSE(logs->Contains("hub-secret"));
}

TEST_F(RemoteNotificationsTest, WithoutAHubNothingIsAskedOrSent)
{
    struct HubCase {
        const char* what;
        std::string address;
        std::string hubName;
        const char* logged;
    };
    // The last case has both settings filled in and is refused for its ftp scheme, with a message
    // of its own.
    const std::vector<HubCase> cases = {
        {"nothing configured", "", "", "No push hub is configured"},
        {"no hub name", "https://hub.example", "", "No push hub is configured"},
        {"not an http address", "ftp://hub.example", "tavlo", "needs an http or https address"},
    };
    for (const auto& c : cases) {
        // The first two cases expect the same text, so a line left from the first would let the
        // second pass unearned.
        logs->Clear();
        preferences->Set(app::StoredPushHubSettings::kAddressKey, c.address);
        preferences->Set(app::StoredPushHubSettings::kHubNameKey, c.hubName);
        Start();
        EXPECT_EQ(remote, nullptr) << c.what;
        EXPECT_TRUE(logs->Contains(c.logged)) << c.what;
        // The realtime channel keeps no connection.
        EXPECT_NE(std::dynamic_pointer_cast<net::RealtimeEventSource>(
                      provider->Resolve<net::IRealtimeEventSource>()),
                  nullptr)
            << c.what;
        // The preferences are shared by the cases, so an identifier stored in one of them would
        // show up in the later ones as well.
        EXPECT_FALSE(preferences->Get(device::RemoteNotificationRegistrar::kInstallationIdKey))
            << c.what << ": no token was made";
    }
}

} // namespace
} // namespace tavlo::shell
