/*
 * Checks when a refresh is due, given an interval number, the time of the last refresh and a
 * clock. The tests fix which input decides first: without an interval nothing is due, then a
 * missing last refresh is due at once, and only with both present does the elapsed time count. The
 * clock is set to kNow, which makes the limits exact.
 */
#include "core/ingest/RefreshRule.h"

#include <gtest/gtest.h>

namespace tavlo::ingest {
namespace {

using base::DateTime;
using base::DateTimeKind;
using base::TimeSpan;

const DateTime kNow(2026, 6, 1, 12, 0, 0, DateTimeKind::Utc);

struct RefreshRuleCase {
    std::int32_t interval;
    TimeSpan ago;
    bool due;
};

class RefreshRuleCases : public ::testing::TestWithParam<RefreshRuleCase> {};

TEST_P(RefreshRuleCases, Boundaries)
{
    const base::ManualClock clock(kNow);
    const auto& c = GetParam();
    // ago counts back from kNow, so a negative value puts the last refresh ahead of the clock:
    // minus one hour gives 13:00 against 12:00.
    EXPECT_EQ(IsRefreshDue(c.interval, kNow - c.ago, clock), c.due)
        << "interval " << c.interval << ", " << c.ago.TotalHours() << " h ago";
}

constexpr TimeSpan kTick(1);

// Intervals 0 to 4 each appear at their exact span and one tick short of it, which shows that the
// limit is inclusive: interval 1 is due after 12 hours but not a tick sooner. Intervals 5 and -1
// are not due even after 365 days.
INSTANTIATE_TEST_SUITE_P(
    RefreshRuleTest, RefreshRuleCases,
    ::testing::Values(RefreshRuleCase{0, TimeSpan::FromDays(1), true},
                      RefreshRuleCase{0, TimeSpan::FromDays(1) - kTick, false},
                      RefreshRuleCase{1, TimeSpan::FromHours(12), true},
                      RefreshRuleCase{1, TimeSpan::FromHours(12) - kTick, false},
                      RefreshRuleCase{2, TimeSpan::FromHours(72), true},
                      RefreshRuleCase{2, TimeSpan::FromHours(72) - kTick, false},
                      RefreshRuleCase{3, TimeSpan::FromDays(7), true},
                      RefreshRuleCase{3, TimeSpan::FromDays(7) - kTick, false},
                      RefreshRuleCase{4, TimeSpan::FromDays(30), true},
                      RefreshRuleCase{4, TimeSpan::FromDays(30) - kTick, false},
                      RefreshRuleCase{0, -TimeSpan::FromHours(1),
                                      false}, // last refresh in the future
                      RefreshRuleCase{5, TimeSpan::FromDays(365), false},
                      RefreshRuleCase{-1, TimeSpan::FromDays(365), false}));

// This holds for 7 and -1 too, so a missing time has to be handled before the interval number is
// judged.
TEST(RefreshRuleTest, NoLastRefreshIsAlwaysDue)
{
    const base::ManualClock clock(kNow);
    for (const std::int32_t interval : {0, 4, 7, -1})
        EXPECT_TRUE(IsRefreshDue(interval, std::nullopt, clock)) << interval;
}

// A missing interval outweighs a missing last refresh, which would otherwise make the refresh due.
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
