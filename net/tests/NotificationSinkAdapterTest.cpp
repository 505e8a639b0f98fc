/*
 * Sends two download notifications through the sink adapter into a real local notification service
 * and checks what ends up pending in the notification center. This covers how the fields are
 * carried over and what happens to an empty identifier.
 */
#include "net/NotificationSinkAdapter.h"

#include "core/deviceservices/LocalNotificationService.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlo::net {
namespace {

class NotificationSinkAdapterTest : public ::testing::Test {
protected:
    std::shared_ptr<base::ManualClock> clock = std::make_shared<base::ManualClock>();
    std::shared_ptr<device::NotificationCenter> center =
        std::make_shared<device::NotificationCenter>(clock);
    base::RecordingLoggerFactory logs;
};

TEST_F(NotificationSinkAdapterTest, DownloadNotificationsReachTheServiceThroughTheAdapter)
{
    auto shared =
        std::make_shared<deviceservices::LocalNotificationService>(logs.CreateLogger("n"), center);
    NotificationSinkAdapter adapter(shared);
    async::SyncWait(adapter.ShowAsync({"download-1", "Cancelled", "", "News", 1}));
    // An empty identifier must be replaced by a generated one. The 36 characters expected below
    // are the length of a GUID written with hyphens.
    async::SyncWait(adapter.ShowAsync({"", "Without identifier", "", "", 0}));
    auto pending = center->PendingNotificationRequests();
    ASSERT_EQ(pending.size(), 2u);
    // Sorted by title so that the checks don't depend on the order in which the center returns its
    // requests.
    std::sort(pending.begin(), pending.end(),
              [](const auto& a, const auto& b) { return a.Content.Title < b.Content.Title; });
    EXPECT_EQ(pending[0].Identifier, "download-1");
    EXPECT_EQ(pending[0].Content.Body, "News");
    EXPECT_EQ(pending[1].Identifier.size(), 36u);
}

} // namespace
} // namespace tavlo::net
