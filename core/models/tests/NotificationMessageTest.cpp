/*
 * Checks that a new notification message has empty texts, a zero badge and a Guid as its
 * identifier.
 */
#include "core/models/NotificationMessage.h"
#include "core/models/BackgroundJob.h"
#include "core/models/INotificationSink.h"

#include <gtest/gtest.h>

namespace tavlo::models {
namespace {

TEST(NotificationMessageTest, StartsEmptyWithAFreshIdentifier)
{
    NotificationMessage first;
    NotificationMessage second;

    EXPECT_FALSE(first.Identifier.empty());
    // Two messages in a row must differ, so a constant default identifier would fail.
    EXPECT_NE(first.Identifier, second.Identifier);
    EXPECT_TRUE(base::Guid::TryParse(first.Identifier).has_value());
    EXPECT_EQ(first.Title, "");
    EXPECT_EQ(first.Subtitle, "");
    EXPECT_EQ(first.Body, "");
    EXPECT_EQ(first.Badge, 0);
}

} // namespace
} // namespace tavlo::models
