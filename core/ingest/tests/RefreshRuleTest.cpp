#include "core/ingest/RefreshRule.h"

#include <gtest/gtest.h>

namespace tavlo::ingest {
namespace {

using base::DateTime;
using base::DateTimeKind;
using base::TimeSpan;

const DateTime kNow(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc);

struct Case {
    std::int32_t interval;
    TimeSpan ago;
    bool due;
};

class RefreshRuleCases : public ::testing::TestWithParam<Case> {};

TEST_P(RefreshRuleCases, Boundaries)
{
    const base::ManualClock clock(kNow);
    const auto& c = GetParam();
    EXPECT_EQ(IsRefreshDue(c.interval, kNow - c.ago, clock), c.due)
        << "interval " << c.interval << ", " << c.ago.TotalHours() << " h ago";
}

constexpr TimeSpan kTick(1);

INSTANTIATE_TEST_SUITE_P(
    RefreshRuleTest, RefreshRuleCases,
    ::testing::Values(
        Case{0, TimeSpan::FromDays(1), true}, Case{0, TimeSpan::FromDays(1) - kTick, false},
        Case{1, TimeSpan::FromHours(12), true}, Case{1, TimeSpan::FromHours(12) - kTick, false},
        Case{2, TimeSpan::FromHours(72), true}, Case{2, TimeSpan::FromHours(72) - kTick, false},
        Case{3, TimeSpan::FromDays(7), true}, Case{3, TimeSpan::FromDays(7) - kTick, false},
        Case{4, TimeSpan::FromDays(30), true}, Case{4, TimeSpan::FromDays(30) - kTick, false},
        Case{0, -TimeSpan::FromHours(1), false}, // last refresh in the future
        Case{5, TimeSpan::FromDays(365), false}, Case{-1, TimeSpan::FromDays(365), false}));

TEST(RefreshRuleTest, NoLastRefreshIsAlwaysDue)
{
    const base::ManualClock clock(kNow);
    for (const std::int32_t interval : {0, 4, 7, -1})
        EXPECT_TRUE(IsRefreshDue(interval, std::nullopt, clock)) << interval;
}

TEST(RefreshRuleTest, NoIntervalIsNeverDue)
{
    const base::ManualClock clock(kNow);
    EXPECT_FALSE(IsRefreshDue(std::optional<std::int32_t>(), std::nullopt, clock));
    EXPECT_FALSE(
        IsRefreshDue(std::optional<std::int32_t>(), kNow - TimeSpan::FromDays(400), clock));
    EXPECT_TRUE(IsRefreshDue(std::optional<std::int32_t>(2), std::nullopt, clock));
}

TEST(RefreshRuleTest, Spans)
{
    EXPECT_EQ(RefreshSpan(2), TimeSpan::FromHours(72));
    EXPECT_EQ(RefreshSpan(5), std::nullopt);
}

} // namespace
} // namespace tavlo::ingest
