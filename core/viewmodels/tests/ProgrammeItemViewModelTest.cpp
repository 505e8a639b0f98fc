/*
 * Turns programme times into cell frames under chosen time zones and checks the numbers, then
 * checks what cells, rows and the content lists hold. In the table-driven part, each row of
 * kFrameCases sets a zone and a manual clock, builds an item from them, and compares its frame
 * with the row's minutes multiplied by the points-per-minute scale. The zone and the clock come
 * before the item because both decide which local midnight the position counts from.
 */
#include "core/viewmodels/items/ProgrammeItemViewModel.h"
#include "core/app/GuideLayoutMetrics.h"
#include "core/viewmodels/lists/ContentKindLists.h"
#include "core/viewmodels/items/ProgrammeRowViewModel.h"
#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using base::DateTime;
using base::DateTimeKind;

// The order of the two times is not checked here, so the table can also build empty and reversed
// programmes.
std::shared_ptr<const models::ProgrammeModel> Programme(DateTime start, DateTime stop)
{
    auto programme = std::make_shared<models::ProgrammeModel>();
    programme->Start = start;
    programme->Stop = stop;
    return programme;
}

// The year is fixed because the table relies on the dates of the 2026 clock changes; seconds are
// zero, so expected positions are whole minutes.
DateTime Utc(int month, int day, int hour, int minute = 0)
{
    return DateTime(2026, month, day, hour, minute, 0, DateTimeKind::Utc);
}

// The three times are UTC, while the expected numbers are local. The position counts from the
// midnight that begins the local day of now, so it is negative for a programme begun yesterday and
// at least 1440 for one that starts tomorrow.
struct FrameCase {
    const char* name;
    const char* zone;
    DateTime now;
    DateTime start;
    DateTime stop;
    // In minutes of local wall-clock time.
    double x;
    // The difference of two wall-clock readings, not elapsed time. In spring, 00:30 to 01:30 UTC
    // reads 01:30 to 03:30 in Berlin, so one hour is 120 wide; in autumn both ends read 02:30 and
    // the width is 0.
    double width;
};

// Positions follow the local wall clock from today's local midnight, so a cell lines up with
// the ruler's hour labels also on the days the clocks change.
const FrameCase kFrameCases[] = {
    {"evening", "UTC", Utc(6, 1, 12), Utc(6, 1, 20), Utc(6, 1, 20, 30), 1200, 30},
    {"started yesterday", "UTC", Utc(6, 1, 12), Utc(5, 31, 23, 30), Utc(6, 1, 0, 30), -30, 60},
    {"tomorrow at one", "UTC", Utc(6, 1, 12), Utc(6, 2, 1), Utc(6, 2, 2), 1500, 60},
    {"stop equals start", "UTC", Utc(6, 1, 12), Utc(6, 1, 8), Utc(6, 1, 8), 480, 0},
    {"stop before start", "UTC", Utc(6, 1, 12), Utc(6, 1, 9), Utc(6, 1, 8), 540, -60},
    // Berlin is UTC+2 in summer: 20:00 local is 18:00 UTC.
    {"local evening", "Europe/Berlin", Utc(6, 1, 12), Utc(6, 1, 18), Utc(6, 1, 18, 30), 1200, 30},
    // Berlin, 29 March 2026: 02:00 becomes 03:00. The day has 23 hours.
    {"spring: across the change", "Europe/Berlin", Utc(3, 29, 10), Utc(3, 29, 0, 30),
     Utc(3, 29, 1, 30), 90, 120},
    {"spring: evening", "Europe/Berlin", Utc(3, 29, 10), Utc(3, 29, 18), Utc(3, 29, 19), 1200, 60},
    // Berlin, 25 October 2026: 03:00 becomes 02:00 again. The day has 25 hours.
    {"autumn: across the change", "Europe/Berlin", Utc(10, 25, 10), Utc(10, 25, 0, 30),
     Utc(10, 25, 1, 30), 150, 0},
    {"autumn: evening", "Europe/Berlin", Utc(10, 25, 10), Utc(10, 25, 19), Utc(10, 25, 20), 1200,
     60},
    // Sydney is ahead of UTC: today there began yesterday in UTC.
    {"far east of UTC", "Australia/Sydney", Utc(6, 1, 2), Utc(5, 31, 23), Utc(6, 1, 0), 540, 60},
};

class ProgrammeItemFrameTest : public ::testing::TestWithParam<FrameCase> {};

// Widths are not clamped: the reversed programme from 9:00 to 8:00 must give minus 60 minutes
// times the scale.
TEST_P(ProgrammeItemFrameTest, FollowsTheLocalDay)
{
    const auto& c = GetParam();
    // Declared before the item, so the zone is in force when the item works out the local day and
    // is destroyed after it.
    tavlo::testing::ScopedTimeZone zone(c.zone);
    base::ManualClock clock(c.now);
    auto channel = std::make_shared<models::ChannelModel>();
    ProgrammeItemViewModel item(channel, Programme(c.start, c.stop), clock);

    const double pointsPerMinute = app::GuideLayoutMetrics::PointsPerMinute();
    const auto frame = item.Frame();
    EXPECT_DOUBLE_EQ(frame.X, c.x * pointsPerMinute);
    EXPECT_DOUBLE_EQ(frame.Y, 0.0);
    EXPECT_DOUBLE_EQ(frame.Width, c.width * pointsPerMinute);
    EXPECT_DOUBLE_EQ(frame.Height, app::GuideLayoutMetrics::RowHeight());
    EXPECT_EQ(item.Channel(), channel);
}

// The test framework accepts only letters, digits and underscores in these names, so "spring:
// evening" becomes "spring__evening". Two rows must not end up with the same name after this
// replacement.
INSTANTIATE_TEST_SUITE_P(Frames, ProgrammeItemFrameTest, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (auto& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Fixed numbers catch a wrong scale, which the table cannot, since it multiplies by the same scale
// as the item. At 3 points a minute, 20:00 is 1200 minutes or 3600 points; the other branch
// expects 5 points a minute, as 30 minutes give 150.
TEST(ProgrammeItemViewModel, HalfAnHourAtThePlainScaleIsNinetyPoints)
{
    tavlo::testing::ScopedTimeZone zone("UTC");
    base::ManualClock clock(Utc(6, 1, 12));
    ProgrammeItemViewModel item(nullptr, Programme(Utc(6, 1, 20), Utc(6, 1, 20, 30)), clock);
    if (app::GuideLayoutMetrics::PointsPerMinute() == 3.0) {
        EXPECT_DOUBLE_EQ(item.X(), 3600.0);
        EXPECT_DOUBLE_EQ(item.Width(), 90.0);
        EXPECT_DOUBLE_EQ(item.Height(), 60.0);
    } else {
        EXPECT_DOUBLE_EQ(item.Width(), 150.0);
        EXPECT_DOUBLE_EQ(item.Height(), 100.0);
    }
}

// At 23:00 the cell starts 1380 minutes into the day. Two hours later it is 2 June, and counting
// from the new midnight would give minus 60, so the frame must stay tied to the first day.
TEST(ProgrammeItemViewModel, KeepsItsFrameWhenTheDayChanges)
{
    tavlo::testing::ScopedTimeZone zone("UTC");
    base::ManualClock clock(Utc(6, 1, 23));
    ProgrammeItemViewModel item(nullptr, Programme(Utc(6, 1, 23), Utc(6, 2, 1)), clock);
    const double x = item.X();
    clock.Advance(base::TimeSpan::FromHours(2));
    EXPECT_DOUBLE_EQ(item.Frame().X, x);
}

// A null channel is accepted by other tests here, but a null programme must be refused by the
// constructor.
TEST(ProgrammeItemViewModel, NeedsAProgramme)
{
    base::ManualClock clock;
    EXPECT_THROW(ProgrammeItemViewModel(nullptr, nullptr, clock), std::invalid_argument);
}

// ProgrammeTimeTest takes no clock, so the default clock is set to the same 12:00 that the items
// receive.
TEST(ProgrammeItemViewModel, TellsWhetherTheProgrammeIsOnNow)
{
    auto clock = std::make_shared<base::ManualClock>(Utc(6, 1, 12));
    base::SetDefaultClockForTesting(clock);
    ProgrammeItemViewModel onNow(nullptr, Programme(Utc(6, 1, 11), Utc(6, 1, 13)), *clock);
    ProgrammeItemViewModel later(nullptr, Programme(Utc(6, 1, 13), Utc(6, 1, 14)), *clock);
    EXPECT_TRUE(onNow.ProgrammeTimeTest());
    EXPECT_FALSE(later.ProgrammeTimeTest());
    // The default is shared by the whole process, so this test's clock must not stay behind. The
    // checks above are non-fatal, so this line is reached even when one fails.
    base::SetDefaultClockForTesting(nullptr);
}

TEST(ProgrammeItemViewModel, KeepsWhatTheScreenAttaches)
{
    base::ManualClock clock;
    auto programme = Programme(Utc(6, 1, 11), Utc(6, 1, 13));
    ProgrammeItemViewModel item(nullptr, programme, clock);
    auto channel = std::make_shared<models::ChannelModel>();
    item.SetChannel(channel);
    item.SetTag(7);
    EXPECT_EQ(item.Channel(), channel);
    EXPECT_EQ(item.Programme(), programme);
    // The cast throws unless the stored type is exactly int.
    EXPECT_EQ(std::any_cast<int>(item.Tag()), 7);
}

TEST(ProgrammeRowViewModel, HoldsAKeyAndItsCells)
{
    base::ManualClock clock;
    ProgrammeRowViewModel row;
    EXPECT_FALSE(row.Key());
    EXPECT_TRUE(row.Programmes().empty());
    auto item = std::make_shared<ProgrammeItemViewModel>(
        nullptr, Programme(Utc(6, 1, 11), Utc(6, 1, 13)), clock);
    row.SetKey("bbc.one");
    row.SetProgrammes({item});
    EXPECT_EQ(row.Key(), "bbc.one");
    ASSERT_EQ(row.Programmes().size(), 1u);
    // Compares pointers: the row must hand back the same cell, not an equal one.
    EXPECT_EQ(row.Programmes()[0], item);
}

TEST(ContentKindLists, StartsWithThreeEmptyDistinctLists)
{
    ContentKindLists lists;
    EXPECT_TRUE(lists.KindZeroList().empty());
    EXPECT_TRUE(lists.KindOneList().empty());
    EXPECT_TRUE(lists.KindTwoList().empty());
    // Addresses are compared because two empty lists would look alike by content; the cast allows
    // lists of different types.
    EXPECT_NE(static_cast<const void*>(&lists.KindOneList()),
              static_cast<const void*>(&lists.KindTwoList()));
}

} // namespace
} // namespace tavlo::viewmodels
