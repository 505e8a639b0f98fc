/*
 * Checks that LocalDay finds the UTC bounds of the local day around a moment, including days of 23
 * and 25 hours. Each case sets a time zone, parses its moment and compares both bounds as ISO
 * text. The end of one day is the start of the next.
 */
#include "platform/base/LocalDay.h"
#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace tavlo::base {
namespace {

TEST(LocalDayTest, RunsFromThisLocalMidnightToTheNext)
{
    // On 2024-10-27 Berlin starts the day at UTC+2 and ends it at UTC+1, so it lasts from 22:00Z
    // to 23:00Z the next day, 25 hours. In Santiago the clock jumps at 04:00Z from UTC-4 to UTC-3;
    // the following midnight is at 03:00Z, which makes 23 hours.
    struct Case {
        const char* name;
        const char* zone;
        const char* nowUtc;
        const char* startUtc;
        const char* endUtc;
    };
    // Berlin goes forward at 2024-03-31 02:00 and back at 2024-10-27 03:00 local time; Santiago
    // skips its midnight on 2024-09-08, so that day starts at 01:00.
    const Case cases[] = {
        {"winter noon", "Europe/Berlin", "2024-01-15T11:00:00Z", "2024-01-14T23:00:00Z",
         "2024-01-15T23:00:00Z"},
        {"summer noon", "Europe/Berlin", "2024-07-15T10:00:00Z", "2024-07-14T22:00:00Z",
         "2024-07-15T22:00:00Z"},
        {"local midnight itself", "Europe/Berlin", "2024-07-14T22:00:00Z", "2024-07-14T22:00:00Z",
         "2024-07-15T22:00:00Z"},
        {"evening before clocks go forward", "Europe/Berlin", "2024-03-30T22:30:00Z",
         "2024-03-29T23:00:00Z", "2024-03-30T23:00:00Z"},
        {"day clocks go forward, 23 hours", "Europe/Berlin", "2024-03-31T10:00:00Z",
         "2024-03-30T23:00:00Z", "2024-03-31T22:00:00Z"},
        {"00:30 on the day clocks go back", "Europe/Berlin", "2024-10-26T22:30:00Z",
         "2024-10-26T22:00:00Z", "2024-10-27T23:00:00Z"},
        {"first 02:30 of the repeated hour", "Europe/Berlin", "2024-10-27T00:30:00Z",
         "2024-10-26T22:00:00Z", "2024-10-27T23:00:00Z"},
        {"second 02:30 of the repeated hour", "Europe/Berlin", "2024-10-27T01:30:00Z",
         "2024-10-26T22:00:00Z", "2024-10-27T23:00:00Z"},
        {"last second of the 25-hour day", "Europe/Berlin", "2024-10-27T22:59:59Z",
         "2024-10-26T22:00:00Z", "2024-10-27T23:00:00Z"},
        {"day after clocks went back", "Europe/Berlin", "2024-10-27T23:00:00Z",
         "2024-10-27T23:00:00Z", "2024-10-28T23:00:00Z"},
        {"day without a midnight", "America/Santiago", "2024-09-08T12:00:00Z",
         "2024-09-08T04:00:00Z", "2024-09-09T03:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be in place before Containing runs, because the result depends on the local zone
        // of the process.
        tavlo::testing::ScopedTimeZone zone(c.zone);
        // The parsed value is dereferenced unchecked, so nowUtc must be valid ISO text.
        const auto day = LocalDay::Containing(*DateTime::ParseIso(c.nowUtc));
        EXPECT_EQ(day.StartUtc.ToIsoString(), c.startUtc);
        EXPECT_EQ(day.EndUtc.ToIsoString(), c.endUtc);
    }
}

} // namespace
} // namespace tavlo::base
