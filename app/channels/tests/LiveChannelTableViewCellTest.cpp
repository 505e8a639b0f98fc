/*
 * Checks the live channel row cell and the logo-only cell by giving them items and reading labels,
 * frames and colours back. A parameterised suite passes each RowCase through SetItem and compares
 * the programme row, while the separate tests cover item changes and reuse, layout and palette
 * colours. No test here puts a cell in a window, so the layout tests set a frame and ask for
 * layout before they read sizes.
 */
#include "app/channels/live/LiveChannelTableViewCell.h"

#include "app/channels/images/CachedImageView.h"
#include "app/channels/live/ChannelPiconTableViewCell.h"
#include "app/channels/tests/ChannelTestDoubles.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using testdoubles::ChannelItem;

// Times are built in UTC on one fixed day, so only the hour and minute tell two values apart.
base::DateTime At(int hour, int minute)
{
    return base::DateTime(2026, 12, 17, hour, minute, 0, base::DateTimeKind::Utc);
}

// One row's content with what the cell should show for it. When programmeRowShown is false the
// test stops early, so the fields after it are not compared.
struct RowCase {
    const char* name;
    LiveRowContent content;
    bool programmeRowShown;
    bool nextShown;
    const char* nowTime;
    const char* nextTime;
};

class LiveChannelTableViewCellTest : public ::testing::TestWithParam<RowCase> {
protected:
    // Pins the local zone while a test runs, so that At(8, 0) is expected as "08:00" whatever the
    // zone of the machine.
    tavlo::testing::ScopedTimeZone utc{"UTC"};
};

TEST_P(LiveChannelTableViewCellTest, ShowsTheChannelAndItsProgrammes)
{
    const auto& c = GetParam();
    LiveChannelTableViewCell cell;
    cell.SetItem(std::make_shared<ChannelItem>(c.content));

    EXPECT_EQ(cell.ChannelTitleLabel().text(), "Channel One");
    EXPECT_EQ(cell.ProgrammeRow().isHidden(), !c.programmeRowShown);
    // Stopping here also protects the dereference of NowTitle below, which holds no value in a
    // case such as NextWithoutNow.
    if (!c.programmeRowShown)
        return;
    EXPECT_FALSE(cell.NowTitleLabel().isHidden());
    EXPECT_EQ(cell.NowTitleLabel().text(), *c.content.NowTitle);
    EXPECT_EQ(cell.NowTimeLabel().text(), c.nowTime);
    EXPECT_EQ(cell.NextTitleLabel().isHidden(), !c.nextShown);
    EXPECT_EQ(cell.NextTimeLabel().isHidden(), !c.nextShown);
    // The text is compared even when the label is hidden: NowWithoutNext expects an empty string,
    // not a leftover time.
    EXPECT_EQ(cell.NextTimeLabel().text(), c.nextTime);
}

// The last case pairs an empty title with a start of 08:00 and still expects a hidden row, so a
// start time alone does not bring the row up.
INSTANTIATE_TEST_SUITE_P(
    Rows, LiveChannelTableViewCellTest,
    ::testing::Values(
        RowCase{"NowAndNext",
                {"Channel One", std::nullopt, "Morning News", "Weather", At(8, 0), At(9, 30)},
                true,
                true,
                "08:00",
                "09:30"},
        RowCase{"NowWithoutNext",
                {"Channel One", std::nullopt, "Late Film", std::nullopt, At(22, 15), std::nullopt},
                true,
                false,
                "22:15",
                ""},
        RowCase{"NoGuideData", testdoubles::Named("Channel One"), false, false, "", ""},
        // A next programme without one on now: the whole area follows the programme on now.
        RowCase{"NextWithoutNow",
                {"Channel One", std::nullopt, std::nullopt, "Weather", std::nullopt, At(9, 30)},
                false,
                false,
                "",
                ""},
        RowCase{"EmptyTitleCountsAsAbsent",
                {"Channel One", std::nullopt, "", "Weather", At(8, 0), At(9, 30)},
                false,
                false,
                "",
                ""}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The first change must reach the label without a second SetItem. After prepareForReuse the label
// keeps "Channel Two", which shows that the cell has stopped listening; otherwise a recycled row
// could be overwritten by the channel it showed before.
TEST(LiveChannelTableViewCell, FollowsTheItemAndLetsGoOfItWhenReused)
{
    LiveChannelTableViewCell cell;
    auto item = std::make_shared<ChannelItem>(testdoubles::Named("Channel One"));
    cell.SetItem(item);
    item->SetContent(testdoubles::Named("Channel Two"));
    EXPECT_EQ(cell.ChannelTitleLabel().text(), "Channel Two");

    cell.prepareForReuse();
    item->SetContent(testdoubles::Named("Channel Three"));
    EXPECT_EQ(cell.ChannelTitleLabel().text(), "Channel Two");
}

TEST(LiveChannelTableViewCell, LaysOutTheLogoAndTheTimeColumn)
{
    LiveChannelTableViewCell cell;
    cell.SetItem(std::make_shared<ChannelItem>(LiveRowContent{
        "Channel One", std::nullopt, "Morning News", "Weather", At(8, 0), At(9, 30)}));
    cell.setFrame({{0, 0}, {390, 80}});
    cell.layoutIfNeeded();
    cell.layoutIfNeeded();

    EXPECT_GE(cell.heightFittingWidth(390), LiveChannelTableViewCell::kMinimumHeight);
    EXPECT_EQ(cell.PiconView().frame().size, (ui::Size{40, 40}));
    // The time column is 35 points wide unless a time needs more: a time is never cut short.
    const double column = cell.TimeColumn().frame().size.width;
    EXPECT_GE(column, LiveChannelTableViewCell::kTimeColumnWidth);
    // The half point of slack keeps a small rounding difference between the frame and the label's
    // own width from failing the test.
    EXPECT_GE(column, cell.NowTimeLabel().intrinsicContentSize().width - 0.5);
    EXPECT_LT(column, 60) << "the titles, not the times, take the spare width";
}

TEST(LiveChannelTableViewCell, TakesItsColoursFromThePalette)
{
    auto services = testdoubles::ScopedChannelServices::Defaults();
    // Five different colours, so that swapping two palette entries in the cell fails at least one
    // expectation.
    services.Palette = ChannelPalette{ui::Color::rgba8(1, 1, 1), ui::Color::rgba8(2, 2, 2),
                                      ui::Color::rgba8(3, 3, 3), ui::Color::rgba8(4, 4, 4),
                                      ui::Color::rgba8(5, 5, 5)};
    // The scope has to exist before the cell is built: no item is set here, so the colours must be
    // in place without SetItem.
    testdoubles::ScopedChannelServices scope(services);
    LiveChannelTableViewCell cell;

    EXPECT_EQ(cell.ChannelTitleLabel().textColor(), ui::Color::rgba8(1, 1, 1));
    EXPECT_EQ(cell.NowTimeLabel().textColor(), ui::Color::rgba8(2, 2, 2));
    EXPECT_EQ(cell.NextTitleLabel().textColor(), ui::Color::rgba8(3, 3, 3));
    EXPECT_EQ(cell.selectedBackgroundView().backgroundColor(), ui::Color::rgba8(4, 4, 4));
    EXPECT_EQ(cell.backgroundColor(), ui::Color::rgba8(5, 5, 5));
}

// With an inset of 6 on each side, an 80 point cell leaves 80 - 12 = 68 points for the logo. Only
// the address and the frame are compared, so the test does not depend on an image being loaded.
TEST(ChannelPiconTableViewCell, ShowsOnlyTheLogoSixPointsInside)
{
    ChannelPiconTableViewCell cell;
    auto content = testdoubles::Named("Channel One");
    content.PiconAddress = "http://127.0.0.1:1/one.png";
    cell.SetItem(std::make_shared<ChannelItem>(content));
    cell.setFrame({{0, 0}, {80, 80}});
    cell.layoutIfNeeded();
    cell.layoutIfNeeded();

    EXPECT_EQ(cell.PiconView().ImageAddress(), "http://127.0.0.1:1/one.png");
    EXPECT_EQ(cell.PiconView().frame(), (ui::Rect{{6, 6}, {68, 68}}));
}

} // namespace
} // namespace tavlo::channels
