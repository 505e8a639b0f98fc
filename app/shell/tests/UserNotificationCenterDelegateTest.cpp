/*
 * Hands notification responses to UserNotificationCenterDelegate and checks what gets opened, how
 * the icon's badge changes and whether the window is raised. The identifier, a prefix followed by
 * a key, selects the playlist or the download action, and the action identifier tells opening from
 * dismissing. Tests call Build before Handle, because Build makes the delegate and decides whether
 * an action service can be found. Handle waits for the whole handling and answers how often the
 * completion handler ran, which should be once however it ends.
 */
#include "app/shell/notifications/UserNotificationCenterDelegate.h"

#include "app/shell/notifications/INotificationActionService.h"
#include "platform/async/SyncWait.h"
#include "platform/base/Clock.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "platform/di/ServiceCollection.h"

#include <gtest/gtest.h>

namespace tavlo::shell {
namespace {

// A well-formed key. Tests append its text to an identifier and expect the same value back from
// the action service.
const base::Guid kKey = base::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");

class RecordingActions : public INotificationActionService {
public:
    async::Task<bool> OpenPlaylistAsync(base::Guid key) override
    {
        // Recorded before the failure below, so a failing call still leaves its key in the list.
        // As this is a coroutine, the error reaches the delegate through the task it awaits.
        playlists.push_back(key);
        if (fails)
            throw std::runtime_error("the playlist is gone");
        co_return true;
    }
    async::Task<bool> OpenDownloadAsync(base::Guid key) override
    {
        downloads.push_back(key);
        co_return true;
    }
    std::vector<base::Guid> playlists;
    std::vector<base::Guid> downloads;
    bool fails = false;
};

// Describes a tap that opens the notification unless another action is given. An empty badge means
// that the notification carries no count of its own.
device::NotificationResponse
Response(std::string identifier, std::optional<std::int32_t> badge,
         std::string action = device::NotificationResponse::kDefaultActionIdentifier)
{
    device::NotificationResponse response;
    response.Notification.Request.Identifier = std::move(identifier);
    response.Notification.Request.Content.Badge = badge;
    response.ActionIdentifier = std::move(action);
    return response;
}

class UserNotificationCenterDelegateTest : public ::testing::Test {
protected:
    // Without actions the provider has no INotificationActionService at all, so the delegate has
    // to cope with a lookup that finds nothing.
    void Build(bool withActions)
    {
        di::ServiceCollection services;
        if (withActions)
            services.AddInstance<INotificationActionService>(actions);
        provider = services.Build();
        delegate = std::make_shared<UserNotificationCenterDelegate>(
            provider, center, logs->CreateLogger("Notifications"), [this] { ++raised; });
    }
    // Runs the handling to its end; answers how often the completion handler ran.
    int Handle(device::NotificationResponse response)
    {
        int completions = 0;
        // The callback counts in a local variable, which works because SyncWait returns only when
        // the handling has ended.
        async::SyncWait(delegate->HandleResponseAsync(std::move(response), [&] { ++completions; }));
        return completions;
    }

    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
    std::shared_ptr<device::NotificationCenter> center =
        std::make_shared<device::NotificationCenter>(std::make_shared<base::ManualClock>());
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
    std::shared_ptr<di::ServiceProvider> provider;
    std::shared_ptr<UserNotificationCenterDelegate> delegate;
    // How often the window was brought to the front.
    int raised = 0;
};

TEST_F(UserNotificationCenterDelegateTest, ForegroundNotificationsShowBadgeSoundAndAlert)
{
    Build(true);
    // The three options are separate bits, so all of them together give 1 + 2 + 4 = 7.
    EXPECT_EQ(static_cast<int>(delegate->WillPresent({})), 7);
}

struct BadgeCase {
    std::int32_t current;
    std::optional<std::int32_t> notification;
    std::int32_t expected;
};

// The notification's own count is taken off the current one, stopping at zero: 5 and 3 give 2,
// while 2 and 3 give 0. A missing, zero or negative count changes nothing, so 5 with -2 stays 5
// and does not rise to 7.
TEST(UserNotificationCenterDelegateBadge, OpeningLowersTheBadgeByTheNotificationsOwn)
{
    for (const auto& c : std::vector<BadgeCase>{{5, 3, 2},
                                                {2, 3, 0},
                                                {3, 3, 0},
                                                {4, 3, 1},
                                                {5, std::nullopt, 5},
                                                {5, 0, 5},
                                                {5, -2, 5},
                                                {0, 1, 0}})
        EXPECT_EQ(UserNotificationCenterDelegate::BadgeAfterOpening(c.current, c.notification),
                  c.expected)
            << c.current << " - " << c.notification.value_or(-99);
}

TEST_F(UserNotificationCenterDelegateTest, OpeningAPlaylistNotificationOpensItAndCorrectsTheBadge)
{
    Build(true);
    center->SetApplicationIconBadgeNumber(5);
    EXPECT_EQ(Handle(Response("playlist-" + kKey.ToString(), 3)), 1);
    EXPECT_EQ(center->ApplicationIconBadgeNumber(), 2);
    EXPECT_EQ(actions->playlists, std::vector<base::Guid>{kKey});
    EXPECT_EQ(Handle(Response("download-" + kKey.ToString(), std::nullopt)), 1);
    EXPECT_EQ(actions->downloads, std::vector<base::Guid>{kKey});
    // The download notification had no count, so the badge keeps the 2 left by the playlist's 5 -
    // 3. Both openings raised the window.
    EXPECT_EQ(center->ApplicationIconBadgeNumber(), 2);
    EXPECT_EQ(raised, 2);
}

// Every way the handling can end calls the completion handler exactly once.
TEST_F(UserNotificationCenterDelegateTest, TheCompletionHandlerRunsOnceOnEveryPath)
{
    Build(true);
    center->SetApplicationIconBadgeNumber(4);
    // Dismissed: the badge is still corrected, nothing is opened.
    EXPECT_EQ(Handle(Response("playlist-" + kKey.ToString(), 1,
                              device::NotificationResponse::kDismissActionIdentifier)),
              1);
    EXPECT_EQ(center->ApplicationIconBadgeNumber(), 3);
    EXPECT_TRUE(actions->playlists.empty());
    EXPECT_EQ(raised, 0) << "a dismissed notification leaves the window where it is";
    // Another kind of notification, and a key that is not one.
    EXPECT_EQ(Handle(Response("reminder-7", std::nullopt)), 1);
    // The prefix matches but the rest does not parse as a key, so the action service is never
    // asked.
    EXPECT_EQ(Handle(Response("playlist-not-a-key", std::nullopt)), 1);
    EXPECT_TRUE(actions->playlists.empty());
    // The action fails: logged, not thrown, and still completed.
    actions->fails = true;
    EXPECT_EQ(Handle(Response("playlist-" + kKey.ToString(), std::nullopt)), 1);
    // This text comes from the exception RecordingActions throws, so the log has to carry the
    // error's own message.
    EXPECT_TRUE(logs->Contains("the playlist is gone"));
}

TEST_F(UserNotificationCenterDelegateTest, WithoutTheActionServiceItOnlyCompletes)
{
    Build(false);
    // With no service to open the playlist the handling still has to complete once, or the system
    // would be left waiting for its handler.
    EXPECT_EQ(Handle(Response("playlist-" + kKey.ToString(), std::nullopt)), 1);
    EXPECT_TRUE(actions->playlists.empty());
}

} // namespace
} // namespace tavlo::shell
