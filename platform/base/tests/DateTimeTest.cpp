/*
 * Checks DateTime, ManualClock and TimeSpan against fixed moments. Unix values, calendar fields
 * and ISO text are converted one way and, in places, back again. Tests of local time first pin the
 * zone to Berlin, so their results do not depend on the machine. Comparing ISO text checks the
 * kind as well as the moment, because UTC values end in Z and local ones do not.
 */
#include "platform/base/DateTime.h"
#include "testing/ScopedTimeZone.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tavlo::base {
namespace {

using tavlo::testing::ScopedTimeZone;

TEST(DateTimeTest, TicksMatchTheUnixEpochAndChrono)
{
    const DateTime epoch(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(epoch.Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::FromUnixSeconds(std::int64_t{0}), epoch);
    const auto moment = DateTime::FromUnixSeconds(std::int64_t{1700000000});
    EXPECT_EQ(moment.ToUnixSeconds(), 1700000000);
    EXPECT_EQ(moment.ToIsoString(), "2023-11-14T22:13:20Z");
    EXPECT_EQ(DateTime::FromTimePoint(moment.ToTimePoint()), moment);
    EXPECT_DOUBLE_EQ(DateTime::FromUnixSeconds(1.5).ToUnixSecondsFractional(), 1.5);
    // A moment before the epoch has to keep its sign.
    EXPECT_EQ(DateTime::FromUnixSeconds(std::int64_t{-1}).ToUnixSeconds(), -1);
    // 1234 ms is not a whole number of seconds, so the round trip shows that the fraction
    // survives.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1234).ToUnixMilliseconds(), 1234);
}

TEST(DateTimeTest, CalendarFields)
{
    const DateTime leap(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 23);
    EXPECT_EQ(leap.Minute(), 59);
    EXPECT_EQ(leap.Second(), 58);
    EXPECT_EQ(leap.DayOfWeek(), 4); // a Thursday
    // Two seconds carry through every field: 23:59:58 on 29 February becomes midnight on 1 March.
    EXPECT_EQ(leap.AddSeconds(2).ToIsoString(), "2024-03-01T00:00:00Z");
    // 2023 is not a leap year, so day 29 is refused and not rolled over into March.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
}

TEST(DateTimeTest, LocalConversionsAcrossADaylightSavingChange)
{
    ScopedTimeZone zone("Europe/Berlin");
    // Clocks went forward at 2024-03-31 01:00 UTC (02:00 -> 03:00 local).
    const DateTime beforeUtc(2024, 3, 31, 0, 30, 0, DateTimeKind::Utc);
    const DateTime afterUtc(2024, 3, 31, 1, 30, 0, DateTimeKind::Utc);
    // Berlin is at UTC+1 before the change and UTC+2 after it, so one hour in UTC moves the local
    // clock by two, from 01:30 to 03:30.
    EXPECT_EQ(beforeUtc.ToLocalTime().ToIsoString(), "2024-03-31T01:30:00");
    EXPECT_EQ(afterUtc.ToLocalTime().ToIsoString(), "2024-03-31T03:30:00");
    EXPECT_EQ(afterUtc.ToLocalTime().ToUniversalTime(), afterUtc);
    EXPECT_EQ(beforeUtc.ToLocalTime().ToUniversalTime(), beforeUtc);
    // That local day is 23 hours long.
    const auto start = afterUtc.LocalMidnightUtc();
    // Midnight on 31 March comes before the change, so it still uses UTC+1 although the moment
    // asked about is at UTC+2.
    EXPECT_EQ(start.ToIsoString(), "2024-03-30T23:00:00Z");
    // The next midnight is at UTC+2, which is 22:00 UTC on 31 March, 23 hours after 23:00 UTC on
    // 30 March.
    const auto nextStart = (afterUtc + TimeSpan::FromDays(1)).LocalMidnightUtc();
    EXPECT_DOUBLE_EQ((nextStart - start).TotalHours(), 23.0);
    // Clocks went back at 2024-10-27 01:00 UTC: that day has 25 hours.
    const DateTime autumn(2024, 10, 27, 12, 0, 0, DateTimeKind::Utc);
    const auto autumnStart = autumn.LocalMidnightUtc();
    // Midnight here is at UTC+2 and the next one at UTC+1, so the day runs from 22:00 UTC on the
    // 26th to 23:00 UTC on the 27th.
    EXPECT_EQ(autumnStart.ToIsoString(), "2024-10-26T22:00:00Z");
    EXPECT_DOUBLE_EQ(
        ((autumn + TimeSpan::FromDays(1)).LocalMidnightUtc() - autumnStart).TotalHours(), 25.0);
}

// An empty expectedUtc means that the text must be refused.
struct IsoCase {
    const char* text;
    std::optional<const char*> expectedUtc;
};

class ParseIsoTest : public ::testing::TestWithParam<IsoCase> {};

TEST_P(ParseIsoTest, ReadsOrRefuses)
{
    const auto parsed = DateTime::ParseIso(GetParam().text);
    if (!GetParam().expectedUtc) {
        EXPECT_FALSE(parsed.has_value()) << GetParam().text;
        return;
    }
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    EXPECT_EQ(parsed->ToIsoString(), *GetParam().expectedUtc);
}

// An offset is taken off to reach UTC: 10:20:30+02:00 gives 08:20:30Z, and 10:20:30-0130 gives
// 11:50:30Z. Text without a zone keeps its clock time and gets no Z. A fraction is printed with
// seven digits, one per tick of 100 ns.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIsoTest,
    ::testing::Values(IsoCase{"2024-05-01T10:20:30Z", "2024-05-01T10:20:30Z"},
                      IsoCase{"2024-05-01 10:20:30", "2024-05-01T10:20:30"},
                      IsoCase{"2024-05-01T10:20:30+02:00", "2024-05-01T08:20:30Z"},
                      IsoCase{"2024-05-01T10:20:30-0130", "2024-05-01T11:50:30Z"},
                      IsoCase{"2024-05-01T10:20:30.25Z", "2024-05-01T10:20:30.2500000Z"},
                      IsoCase{"2024-02-30T10:20:30Z", std::nullopt},
                      IsoCase{"yesterday", std::nullopt},
                      IsoCase{"2024-05-01T10:20:30+2", std::nullopt}));

TEST(ClockTest, ManualClockMovesOnlyWhenTold)
{
    ManualClock clock(DateTime(2025, 6, 1, 8, 0, 0, DateTimeKind::Utc));
    const auto first = clock.UtcNow();
    clock.Advance(TimeSpan::FromMinutes(90));
    EXPECT_EQ((clock.UtcNow() - first).TotalMinutes(), 90);
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
}

TEST(TimeSpanTest, UnitsAndChrono)
{
    EXPECT_EQ(TimeSpan::FromHours(2).Ticks(), 2 * TimeSpan::kTicksPerHour);
    EXPECT_EQ(TimeSpan(std::chrono::milliseconds(1500)).TotalSeconds(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(2.0).ToMilliseconds(), std::chrono::milliseconds(2000));
    // Values made from different units compare by their ticks, here 60 seconds against 61.
    EXPECT_LT(TimeSpan::FromMinutes(1), TimeSpan::FromSeconds(61));
}

} // namespace
} // namespace tavlo::base
