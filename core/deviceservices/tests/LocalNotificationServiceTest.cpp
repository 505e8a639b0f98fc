/*
 * Checks how a message becomes a request at the notification centre, with time moved by hand so
 * that no test waits for a real second. The fixture shares one manual clock with the centre: a
 * test calls ShowAsync, advances the clock and then asks for delivery itself. The refusal test
 * uses a centre of its own with permission denied and reads the outcome from the recorded log.
 */
#include "core/deviceservices/LocalNotificationService.h"

#include "platform/async/ManualDelaySource.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::deviceservices {
namespace {

using tavlo::testing::PumpMainUntil;

class LocalNotificationServiceTest : public ::testing::Test {
protected:
    // Declared first because the centre and its delay source are built from it. In the same way,
    // logs must precede the service, which takes a logger from it.
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    // Moving `clock` alone leaves the centre's timers waiting: the tests deliver by hand.
    std::shared_ptr<device::NotificationCenter> center =
        std::make_shared<device::NotificationCenter>(
            clock, nullptr, device::NotificationCenter::Permission::Allowed,
            std::make_shared<async::ManualDelaySource>(clock));
    base::RecordingLoggerFactory logs;
    LocalNotificationService service{logs.CreateLogger("notifications"), center};
};

TEST_F(LocalNotificationServiceTest, MessageBecomesARequestThatFiresOnceAfterOneSecond)
{
    models::NotificationMessage message;
    message.Title = "Download finished";
    message.Subtitle = "Films";
    message.Body = "The Third Man";
    message.Badge = 2;
    async::SyncWait(service.ShowAsync(message, {}));

    const auto pending = center->PendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1u);
    // The test never sets an identifier, so the one the message already has must be carried over;
    // the delivered notification is matched by it below.
    EXPECT_EQ(pending[0].Identifier, message.Identifier);
    EXPECT_EQ(pending[0].Content.Title, "Download finished");
    EXPECT_EQ(pending[0].Content.Subtitle, "Films");
    EXPECT_EQ(pending[0].Content.Body, "The Third Man");
    EXPECT_EQ(pending[0].Content.Badge, 2);
    EXPECT_TRUE(pending[0].Content.PlaysDefaultSound);
    EXPECT_FALSE(pending[0].Trigger.Repeats);

    // Delivery is due at 1000 ms: nothing at 999, one at 999 + 1. The last call finds nothing
    // more, since the trigger does not repeat.
    clock->Advance(base::TimeSpan::FromMilliseconds(999));
    EXPECT_EQ(center->DeliverDueNotifications(), 0u);
    clock->Advance(base::TimeSpan::FromMilliseconds(1));
    EXPECT_EQ(center->DeliverDueNotifications(), 1u);
    EXPECT_EQ(center->DeliveredNotifications().at(0).Request.Identifier, message.Identifier);
    EXPECT_EQ(center->DeliverDueNotifications(), 0u);
}

TEST_F(LocalNotificationServiceTest, RefusalIsOnlyLoggedAfterShowHasCompleted)
{
    auto denied = std::make_shared<device::NotificationCenter>(
        clock, nullptr, device::NotificationCenter::Permission::Denied);
    LocalNotificationService refused(logs.CreateLogger("notifications"), denied);
    // Must complete without throwing although the centre refuses the request.
    async::SyncWait(refused.ShowAsync(models::NotificationMessage{}, {}));
    // The refusal arrives separately from the completed task, so the main queue is pumped until
    // the log line appears; a single immediate check could come too early.
    EXPECT_TRUE(PumpMainUntil([&] { return logs.Contains("refused"); }));
    EXPECT_TRUE(denied->PendingNotificationRequests().empty());
}

TEST_F(LocalNotificationServiceTest, PrepareCompletesWithoutAskingAnything)
{
    async::SyncWait(service.PrepareAsync());
    EXPECT_TRUE(center->PendingNotificationRequests().empty());
}

} // namespace
} // namespace tavlo::deviceservices
