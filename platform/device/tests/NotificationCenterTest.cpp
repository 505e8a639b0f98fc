/*
 * Drives NotificationCenter with a clock and timers that move only when a test says so, and with a
 * notifier and a delegate that record what they are given. A request waits as pending until its
 * interval has passed, is then delivered, and goes by the delegate's answer to the desktop and the
 * badge. Most tests move the clock and call DeliverDueNotifications themselves; the last one
 * leaves delivery to the timers on the main thread. Completions and desktop notifications arrive
 * later, so those are awaited with RunMainUntil.
 */
#include "platform/device/NotificationCenter.h"

#include "platform/async/ManualDelaySource.h"
#include "platform/async/SyncWait.h"
#include "platform/device/tests/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace tavlo::device {
namespace {

using testing::RunMainUntil;

// Accepts what it is shown and keeps the identifiers. The lock lets Show run on a different thread
// from the test that reads, and Shown returns a copy so that the caller holds nothing guarded.
class RecordingNotifier : public IDesktopNotifier {
public:
    bool Show(const NotificationRequest& request) override
    {
        std::lock_guard lock(mutex);
        shown.push_back(request.Identifier);
        return true;
    }
    std::vector<std::string> Shown()
    {
        std::lock_guard lock(mutex);
        return shown;
    }
    std::mutex mutex;
    std::vector<std::string> shown;
};

// Notes the identifiers it is asked about and the responses it gets, and answers with whatever
// options the test has set.
class RecordingNotificationDelegate : public INotificationCenterDelegate {
public:
    PresentationOptions WillPresent(const DeliveredNotification& notification) override
    {
        presented.push_back(notification.Request.Identifier);
        return options;
    }
    void DidReceiveResponse(const NotificationResponse& response) override
    {
        responses.push_back(response);
    }
    // None keeps a notification off both the badge and the desktop, so a test that wants either
    // has to set it first.
    PresentationOptions options = PresentationOptions::None;
    std::vector<std::string> presented;
    std::vector<NotificationResponse> responses;
};

// By default due after one second and only once, so a test that advances the clock by a second
// makes it due.
NotificationRequest NotificationNamed(std::string identifier, double seconds = 1.0,
                                      bool repeats = false)
{
    NotificationRequest request;
    request.Identifier = std::move(identifier);
    request.Content.Title = "Download finished";
    request.Content.Body = "News at nine";
    request.Trigger = {base::TimeSpan::FromSeconds(seconds), repeats};
    return request;
}

class NotificationCenterTest : public ::testing::Test {
protected:
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    // Moving `clock` alone leaves the timers waiting: these tests deliver by hand.
    std::shared_ptr<async::ManualDelaySource> delays =
        std::make_shared<async::ManualDelaySource>(clock);
    std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>();
    // Built last, since it takes the members above, and therefore destroyed first.
    NotificationCenter center{clock, notifier, NotificationCenter::Permission::Allowed, delays};
};

TEST_F(NotificationCenterTest, RequestFiresOnceWhenItsIntervalHasPassed)
{
    // The outer optional tells whether the completion has been called, the inner one whether it
    // brought an error. Success is therefore a filled outer value with an empty inner one, which
    // differs from no answer yet.
    std::optional<std::optional<std::string>> completion;
    center.AddNotificationRequest(NotificationNamed("a"), [&](auto error) { completion = error; });
    ASSERT_TRUE(RunMainUntil([&] { return completion.has_value(); }));
    EXPECT_FALSE(completion->has_value());
    ASSERT_EQ(center.PendingNotificationRequests().size(), 1u);

    clock->Advance(base::TimeSpan::FromMilliseconds(999));
    // At 999 ms the request is not yet due; one more millisecond makes exactly its second, and
    // that is enough. The third call finds nothing, as a request without repetition leaves the
    // pending list when it fires.
    EXPECT_EQ(center.DeliverDueNotifications(), 0u);
    clock->Advance(base::TimeSpan::FromMilliseconds(1));
    EXPECT_EQ(center.DeliverDueNotifications(), 1u);
    EXPECT_EQ(center.DeliverDueNotifications(), 0u);

    const auto delivered = center.DeliveredNotifications();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].Request.Identifier, "a");
    // The date is the moment of delivery, not the moment the request was added.
    EXPECT_EQ(delivered[0].Date, clock->UtcNow());
    EXPECT_TRUE(center.PendingNotificationRequests().empty());
}

TEST_F(NotificationCenterTest, RefusedRequestsReportWhyAndStayOut)
{
    NotificationCenter denied(clock, notifier, NotificationCenter::Permission::Denied);
    struct Case {
        NotificationCenter* target;
        NotificationRequest request;
        std::string reason;
    };
    // An interval has to be greater than zero, so zero is refused like a negative one. The last
    // request is valid in itself and fails only because its centre lacks permission.
    const std::vector<Case> cases = {
        {&center, NotificationNamed(""), "identifier"},
        {&center, NotificationNamed("zero", 0.0), "positive"},
        {&center, NotificationNamed("negative", -1.0), "positive"},
        {&denied, NotificationNamed("denied"), "not allowed"},
    };
    for (const auto& c : cases) {
        std::optional<std::optional<std::string>> completion;
        c.target->AddNotificationRequest(c.request, [&](auto error) { completion = error; });
        ASSERT_TRUE(RunMainUntil([&] { return completion.has_value(); })) << c.reason;
        ASSERT_TRUE(completion->has_value()) << c.reason;
        // Only a telling part of the message is compared, so its wording can change around it.
        EXPECT_NE((*completion)->find(c.reason), std::string::npos) << **completion;
        // Three cases share one centre, so a refused request that stayed behind would show here.
        EXPECT_TRUE(c.target->PendingNotificationRequests().empty()) << c.reason;
    }
}

TEST_F(NotificationCenterTest, PermissionIsGrantedOnADesktopUnlessDenied)
{
    EXPECT_TRUE(
        async::SyncWait(center.RequestAuthorizationAsync(AuthorizationOptions::Alert)).Granted);
    NotificationCenter denied(clock, notifier, NotificationCenter::Permission::Denied);
    const auto answer =
        async::SyncWait(denied.RequestAuthorizationAsync(AuthorizationOptions::Alert));
    EXPECT_FALSE(answer.Granted);
    // A refusal is an ordinary answer and not a failure, so no error comes with it.
    EXPECT_FALSE(answer.Error.has_value());
}

TEST_F(NotificationCenterTest, SameIdentifierReplacesThePendingRequest)
{
    center.AddNotificationRequest(NotificationNamed("a", 1.0));
    auto second = NotificationNamed("a", 5.0);
    second.Content.Title = "second";
    // The later request takes over the identifier, and with it both content and time.
    center.AddNotificationRequest(second);
    ASSERT_EQ(center.PendingNotificationRequests().size(), 1u);
    EXPECT_EQ(center.PendingNotificationRequests()[0].Content.Title, "second");
    // After 1 s the first request would have been due, but it is gone. The second fires at 1 + 4 =
    // 5 s.
    clock->Advance(base::TimeSpan::FromSeconds(1));
    EXPECT_EQ(center.DeliverDueNotifications(), 0u);
    clock->Advance(base::TimeSpan::FromSeconds(4));
    EXPECT_EQ(center.DeliverDueNotifications(), 1u);
}

TEST_F(NotificationCenterTest, DelegateDecidesPresentationBadgeAndDesktopNotification)
{
    auto delegate = std::make_shared<RecordingNotificationDelegate>();
    center.SetDelegate(delegate);
    std::vector<std::pair<std::string, PresentationOptions>> presented;
    auto subscription =
        center.Presented().Subscribe([&](const DeliveredNotification& n, PresentationOptions o) {
            presented.emplace_back(n.Request.Identifier, o);
        });

    auto quiet = NotificationNamed("quiet");
    quiet.Content.Badge = 3;
    // The options are read when a notification is delivered, not when it is added, so they must be
    // set before each delivery.
    delegate->options = PresentationOptions::None;
    center.AddNotificationRequest(quiet);
    clock->Advance(base::TimeSpan::FromSeconds(1));
    center.DeliverDueNotifications();
    // The request carried badge 3, but without the Badge option the number stays as it was.
    EXPECT_EQ(center.ApplicationIconBadgeNumber(), 0);

    auto loud = NotificationNamed("loud");
    loud.Content.Badge = 4;
    delegate->options = PresentationOptions::Alert | PresentationOptions::Badge;
    center.AddNotificationRequest(loud);
    clock->Advance(base::TimeSpan::FromSeconds(1));
    center.DeliverDueNotifications();
    EXPECT_EQ(center.ApplicationIconBadgeNumber(), 4);

    EXPECT_EQ(delegate->presented, (std::vector<std::string>{"quiet", "loud"}));
    // The event is raised for the quiet notification too, with the options the delegate chose, so
    // listeners learn of deliveries that show nothing.
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[1].second, PresentationOptions::Alert | PresentationOptions::Badge);
    ASSERT_TRUE(RunMainUntil([&] { return !notifier->Shown().empty(); }));
    // The quiet one was delivered first and is still absent, so it was held back for want of the
    // Alert option.
    EXPECT_EQ(notifier->Shown(), std::vector<std::string>{"loud"});
}

// With nobody to ask, a notification is shown rather than held back.
TEST_F(NotificationCenterTest, WithoutDelegateEveryNotificationReachesTheDesktop)
{
    center.AddNotificationRequest(NotificationNamed("a"));
    clock->Advance(base::TimeSpan::FromSeconds(1));
    center.DeliverDueNotifications();
    ASSERT_TRUE(RunMainUntil([&] { return !notifier->Shown().empty(); }));
    EXPECT_EQ(notifier->Shown(), std::vector<std::string>{"a"});
}

TEST_F(NotificationCenterTest, ResponseReachesTheDelegateWithItsAction)
{
    auto delegate = std::make_shared<RecordingNotificationDelegate>();
    center.SetDelegate(delegate);
    center.AddNotificationRequest(NotificationNamed("a"));
    // The request is still pending, and only a delivered notification can be answered.
    EXPECT_FALSE(center.Respond("a"));
    clock->Advance(base::TimeSpan::FromSeconds(1));
    center.DeliverDueNotifications();

    EXPECT_TRUE(center.Respond("a", "open"));
    // An identifier that was never delivered is refused, and the delegate hears nothing of it: the
    // count below stays 1.
    EXPECT_FALSE(center.Respond("unknown"));
    ASSERT_EQ(delegate->responses.size(), 1u);
    EXPECT_EQ(delegate->responses[0].ActionIdentifier, "open");
    EXPECT_EQ(delegate->responses[0].Notification.Request.Identifier, "a");
}

TEST_F(NotificationCenterTest, RepeatingRequestStaysPendingAndFiresEachInterval)
{
    center.AddNotificationRequest(NotificationNamed("tick", 60.0, true));
    for (int i = 0; i < 3; ++i) {
        clock->Advance(base::TimeSpan::FromSeconds(60));
        EXPECT_EQ(center.DeliverDueNotifications(), 1u);
    }
    EXPECT_EQ(center.PendingNotificationRequests().size(), 1u);
    // Three firings leave one entry, because a delivery replaces an earlier one with the same
    // identifier.
    EXPECT_EQ(center.DeliveredNotifications().size(), 1u);
}

TEST_F(NotificationCenterTest, RemovingPendingAndDeliveredNotifications)
{
    for (auto id : {"a", "b", "c"})
        center.AddNotificationRequest(NotificationNamed(id));
    // Removal by identifier leaves the others waiting, so two of the three become due together and
    // are delivered by a single call.
    center.RemovePendingNotificationRequests({"b"});
    EXPECT_EQ(center.PendingNotificationRequests().size(), 2u);
    clock->Advance(base::TimeSpan::FromSeconds(1));
    EXPECT_EQ(center.DeliverDueNotifications(), 2u);
    // This takes away only the delivered entry of that identifier; the other one stays until the
    // whole list is cleared.
    center.RemoveDeliveredNotifications({"a"});
    ASSERT_EQ(center.DeliveredNotifications().size(), 1u);
    EXPECT_EQ(center.DeliveredNotifications()[0].Request.Identifier, "c");
    center.RemoveAllDeliveredNotifications();
    EXPECT_TRUE(center.DeliveredNotifications().empty());
}

TEST_F(NotificationCenterTest, BadgeChangesAreAnnounced)
{
    std::vector<std::int32_t> changes;
    auto subscription =
        center.BadgeChanged().Subscribe([&](std::int32_t n) { changes.push_back(n); });
    center.SetApplicationIconBadgeNumber(5);
    // Setting the number it already has raises no event, so 5, 5, 0 is announced as 5, 0.
    center.SetApplicationIconBadgeNumber(5);
    center.SetApplicationIconBadgeNumber(0);
    EXPECT_EQ(changes, (std::vector<std::int32_t>{5, 0}));
    EXPECT_EQ(center.ApplicationIconBadgeNumber(), 0);
}

TEST_F(NotificationCenterTest, TimersOnTheMainThreadDeliverWhenTheirTimeHasCome)
{
    center.AddNotificationRequest(NotificationNamed("once", 2.0));
    center.AddNotificationRequest(NotificationNamed("tick", 3.0, true));
    center.AddNotificationRequest(NotificationNamed("removed", 1.0));
    center.RemovePendingNotificationRequests({"removed"});
    // The timers are armed and dropped as the main thread runs, so wait until they have settled:
    // three requests less the removed one leave two.
    ASSERT_TRUE(RunMainUntil([&] { return delays->PendingCount() == 2; }));

    // Moving the delay source, unlike moving the clock alone, also fires the timers that have come
    // due. At 1999 ms the removed request would have fired at 1000 ms already, so the empty list
    // also shows that its timer does nothing.
    delays->Advance(base::TimeSpan::FromMilliseconds(1999));
    ASSERT_TRUE(RunMainUntil([&] { return delays->PendingCount() == 2; }));
    EXPECT_TRUE(center.DeliveredNotifications().empty());

    delays->Advance(base::TimeSpan::FromMilliseconds(1));
    ASSERT_TRUE(RunMainUntil([&] { return center.DeliveredNotifications().size() == 1; }));
    EXPECT_EQ(center.DeliveredNotifications()[0].Request.Identifier, "once");

    // A repeating request arms its timer again each time it fires.
    for (int round = 1; round <= 2; ++round) {
        // The first round goes from 2 s to 3 s, the first time for "tick"; the second goes on to 6
        // s, one interval later.
        delays->Advance(base::TimeSpan::FromSeconds(round == 1 ? 1 : 3));
        // The list stays at two entries, since "tick" replaces its own, so only the date tells a
        // new firing from the old one. The timer count must be back to 1 before the next round, or
        // the advance could come before the timer is armed.
        ASSERT_TRUE(RunMainUntil([&] {
            return center.DeliveredNotifications().size() == 2 &&
                   center.DeliveredNotifications()[1].Date == clock->UtcNow() &&
                   delays->PendingCount() == 1;
        })) << round;
    }
    // The single request has left the pending list after firing, while the repeating one is still
    // in it.
    ASSERT_EQ(center.PendingNotificationRequests().size(), 1u);
    EXPECT_EQ(center.PendingNotificationRequests()[0].Identifier, "tick");
}

} // namespace
} // namespace tavlo::device
