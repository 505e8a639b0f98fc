/*
 * Drives the application delegate with activation, going to the background, an opened address and
 * a remote notification. Build puts recording doubles and the two playlist inboxes into a
 * container and creates the delegate from it; the tests then read what reached the listener, the
 * player and the inboxes. Opened addresses are checked after RunPosted, which runs the work
 * waiting on the main thread. Two tests do without the fixture: one for the address rules, one for
 * an empty container.
 */
#include "app/shell/startup/AppDelegate.h"

#include "app/shell/player/IPlayerService.h"
#include "app/shell/startup/IActivationListener.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Clock.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavlo::shell {
namespace {

class CountingListener : public IActivationListener {
public:
    void OnActivated() override { ++activations; }
    int activations = 0;
};

// Counts the focus changes the delegate hands to the player.
class FocusRecordingPlayer : public IPlayerService {
public:
    void OnAppActivated() override { events.push_back("activated"); }
    void OnAppBackgrounded() override { events.push_back("backgrounded"); }
    void OnChannelChosen(std::shared_ptr<models::ChannelModel>,
                         std::shared_ptr<models::IdentifiableModel>) override
    {}
    bool IsPlaying() const override { return false; }
    void ResumePlayback() override {}
    std::vector<std::string> events;
};

class AppDelegateTest : public ::testing::Test {
protected:
    // Has to come first in a test, because the delegate does not exist before it. Without inboxes
    // the container lacks both, while the fixture still owns and watches its own two objects.
    void Build(std::vector<std::string> arguments, bool withInboxes = true)
    {
        di::ServiceCollection services;
        services.AddInstance<base::ILoggerFactory>(logs);
        services.AddInstance<IActivationListener>(listener);
        services.AddInstance<IPlayerService>(player);
        if (withInboxes) {
            services.AddInstance(textInbox);
            services.AddInstance(payloadInbox);
        }
        provider = services.Build();
        delegate = std::make_unique<AppDelegate>(provider, center, std::move(arguments));
        // Subscribed before a test sends its first event, so no address raised by an event can be
        // lost.
        textSubscription = textInbox->Raised.Subscribe(
            [this](const void*, std::string address) { opened.push_back(std::move(address)); });
        payloadSubscription =
            payloadInbox->Raised.Subscribe([this](const void*, std::string address) {
                fromPayloads.push_back(std::move(address));
            });
    }
    void RunPosted() { async::MainThread::Instance().RunPending(); }

    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<CountingListener> listener = std::make_shared<CountingListener>();
    std::shared_ptr<FocusRecordingPlayer> player = std::make_shared<FocusRecordingPlayer>();
    std::shared_ptr<app::PlaylistTextInbox> textInbox = std::make_shared<app::PlaylistTextInbox>();
    // Shares the recording logger with the delegate, so logs must be declared above: members are
    // initialised in the order of their declaration.
    std::shared_ptr<app::PlaylistPayloadInbox> payloadInbox =
        std::make_shared<app::PlaylistPayloadInbox>(logs);
    std::shared_ptr<device::NotificationCenter> center =
        std::make_shared<device::NotificationCenter>(std::make_shared<base::ManualClock>());
    std::shared_ptr<di::ServiceProvider> provider;
    std::unique_ptr<AppDelegate> delegate;
    std::vector<std::string> opened;
    std::vector<std::string> fromPayloads;
    // Declared after the vectors that the callbacks fill, so the subscriptions are destroyed
    // before them.
    base::Subscription textSubscription;
    base::Subscription payloadSubscription;
};

struct AddressCase {
    std::string given;
    std::optional<std::string> playlist;
};

TEST(AppDelegateAddresses, TavloAndWebAddressesNameAPlaylist)
{
    for (const auto& c : std::vector<AddressCase>{
             {"https://example.org/list.m3u", "https://example.org/list.m3u"},
             {"  HTTP://example.org/a.m3u ", "HTTP://example.org/a.m3u"},
             {"tavlo:https://example.org/a.m3u", "https://example.org/a.m3u"},
             {"TAVLO://https://example.org/a.m3u", "https://example.org/a.m3u"},
             {"tavlo://add?playlist=https%3A%2F%2Fexample.org%2Fa.m3u%3Fx%3D1&name=A",
              "https://example.org/a.m3u?x=1"},
             {"tavlo://add?playlist=file%3A%2F%2F%2Fetc%2Fpasswd", std::nullopt},
             {"tavlo:/etc/passwd", std::nullopt},
             {"file:///etc/passwd", std::nullopt},
             {"ftp://example.org/a.m3u", std::nullopt},
             {"", std::nullopt}})
        EXPECT_EQ(AppDelegate::PlaylistAddressOf(c.given), c.playlist) << c.given;
}

TEST_F(AppDelegateTest, BecomingActiveClearsTheBadgeAndTellsTheListener)
{
    Build({"tavlo"});
    // Set after the delegate was built, so the zero below comes from the activation and not from
    // the construction.
    center->SetApplicationIconBadgeNumber(4);
    delegate->DidBecomeActive();
    EXPECT_EQ(center->ApplicationIconBadgeNumber(), 0);
    EXPECT_EQ(listener->activations, 1);
    RunPosted();
    EXPECT_TRUE(opened.empty()) << "the program path alone is no address";
}

TEST_F(AppDelegateTest, ThePlayerHearsOfEveryFocusChange)
{
    Build({"tavlo"});
    delegate->DidBecomeActive();
    delegate->DidEnterBackground();
    delegate->DidBecomeActive();
    EXPECT_EQ(player->events, (std::vector<std::string>{"activated", "backgrounded", "activated"}));
}

TEST_F(AppDelegateTest, TheLaunchAddressIsOpenedUnlessReturningFromTheBackground)
{
    // The address follows an option and its value, so the delegate has to find it behind arguments
    // that name no playlist.
    Build({"tavlo", "--device", "tablet", "tavlo:https://example.org/a.m3u"});
    delegate->DidBecomeActive();
    RunPosted();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a.m3u"});

    // Back from the background: skipped once, and the flag is cleared.
    delegate->DidEnterBackground();
    EXPECT_TRUE(delegate->WasInBackground());
    delegate->DidBecomeActive();
    RunPosted();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(delegate->WasInBackground());
    // With the flag cleared, an activation that follows no background opens the launch address a
    // second time. The listener hears of all three activations, the skipped address included.
    delegate->DidBecomeActive();
    RunPosted();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(listener->activations, 3);
}

TEST_F(AppDelegateTest, AnOpenedAddressAnswersWhetherItNamesAPlaylist)
{
    Build({"tavlo"});
    // An empty text and a foreign scheme are refused, and the single entry checked at the end
    // shows that neither reached the inbox.
    EXPECT_FALSE(delegate->OpenAddress(""));
    EXPECT_FALSE(delegate->OpenAddress("mailto:someone@example.org"));
    EXPECT_TRUE(delegate->OpenAddress("https://example.org/b.m3u"));
    RunPosted();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/b.m3u"});
}

TEST_F(AppDelegateTest, WithoutTheInboxAnAddressIsStillAccepted)
{
    Build({"tavlo"}, false);
    // The answer depends on the address alone: true means that it names a playlist, not that
    // somebody received it.
    EXPECT_TRUE(delegate->OpenAddress("https://example.org/b.m3u"));
}

TEST_F(AppDelegateTest, ARemoteNotificationAnswersNewDataOnlyWhenItWasHandedOver)
{
    Build({"tavlo"});
    using Result = AppDelegate::FetchResult;
    EXPECT_EQ(delegate->DidReceiveRemoteNotification(nlohmann::json::object()), Result::NoData);
    EXPECT_TRUE(logs->Contains("without the application's part"));
    // The double braces build the object {"tavlo": "text"}: the application's part is there, but
    // it is a string.
    EXPECT_EQ(delegate->DidReceiveRemoteNotification({{"tavlo", "text"}}), Result::NoData);
    EXPECT_TRUE(logs->Contains("not an object"));
    EXPECT_EQ(delegate->DidReceiveRemoteNotification(nlohmann::json::array()), Result::NoData);
    EXPECT_EQ(delegate->DidReceiveRemoteNotification(
                  {{"tavlo", {{"playlist", "https://example.org/c.m3u"}}}}),
              Result::NewData);
    // NewData tells that the inbox took the payload; the check then brings the address out through
    // Raised. One entry in the list also shows that the three payloads before it left nothing
    // behind.
    async::SyncWait(payloadInbox->CheckAsync({}));
    EXPECT_EQ(fromPayloads, std::vector<std::string>{"https://example.org/c.m3u"});
}

TEST_F(AppDelegateTest, ARemoteNotificationNobodyHandlesIsNoData)
{
    Build({"tavlo"}, false);
    // The same payload as the accepted one in the test above, so the different answer comes from
    // the inbox that is not registered.
    EXPECT_EQ(delegate->DidReceiveRemoteNotification(
                  {{"tavlo", {{"playlist", "https://example.org/c.m3u"}}}}),
              AppDelegate::FetchResult::NoData);
}

TEST(AppDelegateWithoutServices, EveryEventIsSkippedQuietlyWhenNothingIsRegistered)
{
    // No logger, no inboxes, no listener: the delegate must not throw for a missing service.
    auto provider = di::ServiceCollection().Build();
    auto center =
        std::make_shared<device::NotificationCenter>(std::make_shared<base::ManualClock>());
    center->SetApplicationIconBadgeNumber(2);
    AppDelegate delegate(provider, center, {"tavlo", "tavlo:https://example.org/a.m3u"});
    using Result = AppDelegate::FetchResult;
    // A payload without the part, one with a part of the wrong type and a well-formed one: the
    // first two would reach the logger and the last the inbox, and neither is registered here.
    for (const auto& payload :
         {nlohmann::json::object(), nlohmann::json{{"tavlo", "text"}},
          nlohmann::json{{"tavlo", {{"playlist", "https://example.org/c.m3u"}}}}})
        EXPECT_EQ(delegate.DidReceiveRemoteNotification(payload), Result::NoData) << payload;
    // The launch arguments hold a playlist address, so this activation also takes the path that
    // looks for the text inbox. The badge is cleared all the same, since the notification centre
    // is passed in directly.
    EXPECT_NO_THROW(delegate.DidBecomeActive());
    EXPECT_EQ(center->ApplicationIconBadgeNumber(), 0);
    EXPECT_NO_THROW(delegate.DidEnterBackground());
    EXPECT_TRUE(delegate.OpenAddress("https://example.org/b.m3u"));
}

} // namespace
} // namespace tavlo::shell
