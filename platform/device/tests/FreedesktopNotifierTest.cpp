/*
 * Runs the notifier against a fake notification server on a private D-Bus session bus, so real
 * messages travel both ways without touching the user's desktop. A test shows a notification,
 * waits until the server has it, lets the server or another peer send a signal about it, and looks
 * at the responses and log lines that result. Nothing arrives at once: each step has to pump the
 * main thread until its effect is visible before the next one relies on it. The last test needs no
 * bus and shows what happens when connecting fails.
 */
#include "platform/device/FreedesktopNotifier.h"

#include "platform/async/ManualDelaySource.h"
#include "platform/base/Clock.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/device/NotificationCenter.h"
#include "platform/device/SessionBusConnection.h"
#include "testing/FakeNotificationServer.h"
#include "testing/PrivateSessionBus.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavlo::device {
namespace {

using tavlo::testing::FakeNotificationServer;
using tavlo::testing::PumpMainUntil;
using SeenResponse = std::pair<std::string, std::string>;

// Tests that look a notification up on the server need a title of their own, since the server
// finds it by title and not by identifier.
NotificationRequest RequestNamed(std::string identifier, std::string title = "Title")
{
    NotificationRequest request;
    request.Identifier = std::move(identifier);
    request.Content.Title = std::move(title);
    return request;
}

// The members are public because the signal cases reach them through a FreedesktopNotifierTest
// reference; a test class derived from the fixture may not use protected members that way.
class FreedesktopNotifierTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the server and notifier that stay
        // null here are not touched. A failed ASSERT below has the same effect.
        if (bus.Address().empty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // The server must be on the bus before the notifier connects and shows anything.
        server = std::make_unique<FakeNotificationServer>(bus.Address());
        ASSERT_TRUE(server->Ready());
        notifier = FreedesktopNotifier::Connect(logs->CreateLogger("Notifications"), bus.Address());
        ASSERT_NE(notifier, nullptr);
        responded = notifier->Responded().Subscribe(
            [this](const std::string& identifier, const std::string& action) {
                responses.emplace_back(identifier, action);
            });
    }

    // Shows a notification named `identifier` and answers the id the server gave it.
    std::uint32_t ShowAndWait(const std::string& identifier)
    {
        // The identifier doubles as the title so that Find can look it up on the server.
        EXPECT_TRUE(notifier->Show(RequestNamed(identifier, identifier)));
        std::optional<FakeNotificationServer::Shown> shown;
        EXPECT_TRUE(PumpMainUntil([&] {
            shown = server->Find(identifier);
            return shown.has_value();
        }));
        return shown ? shown->Id : 0;
    }
    // Pumps until the subscription made in SetUp has recorded an answer for this identifier. The
    // list has no lock, so this relies on the handler running on the main thread.
    bool WaitForResponseTo(const std::string& identifier)
    {
        return PumpMainUntil([&] {
            for (const auto& [name, action] : responses)
                if (name == identifier)
                    return true;
            return false;
        });
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // subscription ends before the list it fills and the notifier it listens to, and the bus
    // outlives everyone connected to it.
    tavlo::testing::PrivateSessionBus bus;
    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::unique_ptr<FakeNotificationServer> server;
    std::shared_ptr<FreedesktopNotifier> notifier;
    std::vector<SeenResponse> responses;
    base::Subscription responded;
};

TEST_F(FreedesktopNotifierTest, NotificationsAreClickableAndTheClickComesBack)
{
    auto request = RequestNamed("playlist-1", "Playlist ready");
    request.Content.Subtitle = "Demo";
    request.Content.Body = "3 groups";
    request.Content.PlaysDefaultSound = true;
    ASSERT_TRUE(notifier->Show(request));
    ASSERT_TRUE(PumpMainUntil([&] { return server->Find("Playlist ready").has_value(); }));
    auto shown = *server->Find("Playlist ready");
    EXPECT_EQ(shown.Application, "Tavlo");
    EXPECT_EQ(shown.Icon, "tavlo");
    // The server is given a single body text, so the subtitle becomes its first line.
    EXPECT_EQ(shown.Body, "Demo\n3 groups");
    // Actions travel as a flat list of key and label pairs: this is one action, "default",
    // labelled "Open". The key is what comes back with a click.
    EXPECT_EQ(shown.Actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(shown.Hints["desktop-entry"], "tavlo");
    // Present because the request asked for the default sound.
    EXPECT_EQ(shown.Hints["sound-name"], "message-new-instant");

    server->Click(shown.Id);
    ASSERT_TRUE(WaitForResponseTo("playlist-1"));
    EXPECT_EQ(responses, (std::vector<SeenResponse>{{"playlist-1", "default"}}));
}

// What may come over the bus about a notification, and what the notifier makes of it. Each case
// ends with a click on a second notification, so that what came before it has been read.
TEST_F(FreedesktopNotifierTest, OnlyAnswersAboutOurNotificationsFromTheirServerComeBack)
{
    struct SignalCase {
        const char* what;
        // Returns nothing, so that a case may use ASSERT macros; a failing one leaves only the
        // case's function and the loop goes on.
        std::function<void(FreedesktopNotifierTest&, std::uint32_t id)> send;
        // The response expected for the case's notification; none means that the signal must not
        // lead to one.
        std::optional<std::string> action;
        // A piece of the expected log text; null means that the log must stay empty.
        const char* logged;
    };
    // Wraps a signal whose arguments do not depend on the notification into the form that the
    // table wants. Name and filler are captured by value because they are used after this call has
    // returned.
    const auto emit = [](const char* member, std::function<int(sd_bus_message*)> append) {
        return [member, append](FreedesktopNotifierTest& t, std::uint32_t) {
            t.server->Emit(member, append);
        };
    };
    // The well-formed signals come first. Closing with reason 2 gives a "dismiss" response, while
    // reason 1 gives none. An id the notifier does not know, here 1000 higher, is passed over
    // without a log line, since signals about other applications' notifications are normal on a
    // shared bus.
    const std::vector<SignalCase> cases = {
        {"a click", [](auto& t, auto id) { t.server->Click(id); }, "default", nullptr},
        {"dismissed by the user", [](auto& t, auto id) { t.server->Close(id, 2); }, "dismiss",
         nullptr},
        {"expired", [](auto& t, auto id) { t.server->Close(id, 1); }, std::nullopt, nullptr},
        {"another application's notification", [](auto& t, auto id) { t.server->Click(id + 1000); },
         std::nullopt, nullptr},
        {"an id as text",
         emit("ActionInvoked",
              [](sd_bus_message* m) { return sd_bus_message_append(m, "ss", "1", "default"); }),
         std::nullopt, "unexpected arguments (ss)"},
        {"no action",
         [emit](auto& t, auto id) {
             // The id is known only when the case runs, so the filler is built here and the
             // wrapped function is called at once. The id is genuine; only the action text is
             // lacking, so the argument types "u" alone must cause the refusal.
             emit("ActionInvoked",
                  [id](sd_bus_message* m) { return sd_bus_message_append(m, "u", id); })(t, id);
         },
         std::nullopt, "unexpected arguments (u)"},
        {"a closing with a text reason",
         [emit](auto& t, auto id) {
             // The reason has to be a number; a text in its place is refused although the id is
             // right.
             emit("NotificationClosed", [id](sd_bus_message* m) {
                 return sd_bus_message_append(m, "us", id, "gone");
             })(t, id);
         },
         std::nullopt, "unexpected arguments (us)"},
        {"an action never offered",
         [emit](auto& t, auto id) {
             // Types and id are both right here, so the refusal rests on the action itself: the
             // notification offered only "default".
             emit("ActionInvoked", [id](sd_bus_message* m) {
                 return sd_bus_message_append(m, "us", id, "reply");
             })(t, id);
         },
         std::nullopt, "never offered"},
        {"an activation token",
         [emit](auto& t, auto id) {
             // A signal the notifier has no use for must be ignored without a warning, unlike the
             // malformed ones.
             emit("ActivationToken", [id](sd_bus_message* m) {
                 return sd_bus_message_append(m, "us", id, "token");
             })(t, id);
         },
         std::nullopt, nullptr},
        {"a click from a peer that did not show it",
         [](auto& t, auto id) {
             {
                 int error = 0;
                 auto impostor = SessionBusConnection::Open(t.bus.Address(), error);
                 ASSERT_NE(impostor, nullptr);
                 // Path, interface, id and action are those of a genuine click; only the sending
                 // connection differs, so the notifier has to compare the sender with the server
                 // that showed the notification.
                 impostor->Use([id](sd_bus* bus) {
                     return sd_bus_emit_signal(bus, FakeNotificationServer::kPath,
                                               FakeNotificationServer::kName, "ActionInvoked", "us",
                                               id, "default");
                 });
             } // Closing the connection sends what it queued.
             // The impostor's signal may reach the notifier after the server's next one: wait
             // for its verdict.
             ASSERT_TRUE(PumpMainUntil([&] { return t.logs->Contains("did not show"); }));
         },
         std::nullopt, "did not show"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto name = "case-" + std::to_string(i);
        const auto sentinel = "sentinel-" + std::to_string(i);
        // Each case gets a new notification, because one that has been answered does not answer
        // again.
        const auto id = ShowAndWait(name);
        const auto sentinelId = ShowAndWait(sentinel);
        // Cleared only after both notifications are up, so that what is found later comes from the
        // case's signal and the closing click.
        logs->Clear();
        responses.clear();
        c.send(*this, id);
        server->Click(sentinelId);
        ASSERT_TRUE(WaitForResponseTo(sentinel));
        std::vector<SeenResponse> expected;
        if (c.action)
            expected.emplace_back(name, *c.action);
        expected.emplace_back(sentinel, "default");
        // The whole list is compared, so an unwanted response fails the case as well as a missing
        // one, and the case's own answer must come before the sentinel's.
        EXPECT_EQ(responses, expected);
        // The message in the else branch reads the first log line, which is possible because it is
        // evaluated only when the check fails and there is a line.
        if (c.logged)
            EXPECT_TRUE(logs->Contains(c.logged));
        else
            EXPECT_TRUE(logs->Lines().empty()) << logs->Lines().front().message;
    }
    // A notification answers once: a second click on the first case's finds nothing.
    responses.clear();
    const auto last = ShowAndWait("last");
    // The fake server numbers from 1 and is new for this test, so 1 is the notification of the
    // first case, already clicked there.
    server->Click(1);
    server->Click(last);
    ASSERT_TRUE(WaitForResponseTo("last"));
    EXPECT_EQ(responses, (std::vector<SeenResponse>{{"last", "default"}}));
}

// The centre turns a click into a response for its delegate, and shows its badge on the
// launcher.
TEST_F(FreedesktopNotifierTest, TheCentreAnswersClicksAndShowsTheBadgeOnTheLauncher)
{
    class Delegate : public INotificationCenterDelegate {
    public:
        PresentationOptions WillPresent(const DeliveredNotification&) override
        {
            // Alert lets the notification go to the desktop and Badge lets its number reach the
            // launcher; the test needs both.
            return PresentationOptions::Alert | PresentationOptions::Badge;
        }
        void DidReceiveResponse(const NotificationResponse& response) override
        {
            responses.emplace_back(response.Notification.Request.Identifier,
                                   response.ActionIdentifier);
        }
        std::vector<SeenResponse> responses;
    };
    auto clock = std::make_shared<base::ManualClock>();
    auto delays = std::make_shared<async::ManualDelaySource>(clock);
    // The centre takes the same notifier that is connected to the fake server, so the click goes
    // from the bus through the notifier to the delegate.
    NotificationCenter center(clock, notifier, NotificationCenter::Permission::Allowed, delays);
    auto delegate = std::make_shared<Delegate>();
    center.SetDelegate(delegate);
    auto request = RequestNamed("download-7", "Download finished");
    request.Content.Badge = 3;
    request.Trigger = {base::TimeSpan::FromSeconds(1), false};
    center.AddNotificationRequest(request);
    // Due one second after it was added, so nothing may be delivered before the clock moves.
    ASSERT_EQ(center.DeliverDueNotifications(), 0u);
    clock->Advance(base::TimeSpan::FromSeconds(1));
    ASSERT_EQ(center.DeliverDueNotifications(), 1u);
    ASSERT_TRUE(PumpMainUntil([&] { return server->Find("Download finished").has_value(); }));
    server->Click(server->Find("Download finished")->Id);
    ASSERT_TRUE(PumpMainUntil([&] { return !delegate->responses.empty(); }));
    EXPECT_EQ(delegate->responses, (std::vector<SeenResponse>{{"download-7", "default"}}));

    center.SetApplicationIconBadgeNumber(0);
    // The first count, 3, came with the delivery of the notification; the second is the 0 just
    // set. Waiting for both also shows that 0 is sent on, which clears the badge.
    ASSERT_TRUE(PumpMainUntil([&] { return server->LauncherCounts().size() == 2; }));
    EXPECT_EQ(server->LauncherCounts(), (std::vector<std::int64_t>{3, 0}));
}

// A plain test without the fixture, so it also runs where no dbus-daemon is installed.
TEST(FreedesktopNotifierWithoutABus, ConnectingAnswersNothingAndSaysSoOnce)
{
    auto logs = std::make_shared<base::RecordingLoggerFactory>();
    tavlo::testing::TempDir folder;
    // Nothing listens at this path in a fresh folder, so the connection is bound to fail.
    const auto address = "unix:path=" + (folder / "no-bus").string();
    // Failure is told by a null notifier and one log line, not by an exception.
    EXPECT_EQ(FreedesktopNotifier::Connect(logs->CreateLogger("Notifications"), address), nullptr);
    ASSERT_EQ(logs->Lines().size(), 1u);
    EXPECT_TRUE(logs->Contains("No session bus; desktop notifications stay off"));
}

} // namespace
} // namespace tavlo::device
