/*
 * Pins down the arithmetic of the playlist grid: how many columns fit a width, and how large a
 * tile then is. The column count and tile size are static functions of width, device kind and
 * orientation, tested without a view. A last test runs prepareLayout in a real collection view to
 * see that the same numbers reach the layout's own fields.
 */
#include "app/catalogue/playlists/PlaylistCollectionVerticalLayout.h"

#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace tavlo::catalogue {
namespace {

using Idiom = ui::UserInterfaceIdiom;
using Orientation = ui::InterfaceOrientation;
using Layout = PlaylistCollectionVerticalLayout;

TEST(PlaylistCollectionVerticalLayout, ColumnsFollowWidthDeviceAndOrientation)
{
    struct Case {
        double width;
        Idiom idiom;
        Orientation orientation;
        int columns;
    };
    // A tile is width / columns - 8 wide, which explains the refusals: two columns at 381 would
    // give 182.5 points, and three at 820 about 265. Two at 667 give 325.5 and are accepted.
    const Case cases[] = {
        {375, Idiom::Phone, Orientation::Landscape, 1}, // narrow: one column whatever
        {380, Idiom::Pad, Orientation::Landscape, 1},   // 380 counts as narrow
        {381, Idiom::Phone, Orientation::Landscape, 1}, // two would be too narrow
        {667, Idiom::Phone, Orientation::Landscape, 2},
        {414, Idiom::Phone, Orientation::Portrait, 1},
        {844, Idiom::Phone, Orientation::Landscape, 2},
        {600, Idiom::Unspecified, Orientation::Portrait, 1},
        {820, Idiom::Pad, Orientation::Portrait, 2}, // three would be too narrow
        {1024, Idiom::Pad, Orientation::Landscape, 3},
        {520, Idiom::Pad, Orientation::Portrait, 1}, // a narrow window
        {1180, Idiom::Pad, Orientation::Landscape, 3},
        {1920, Idiom::TV, Orientation::Landscape, 3},
        // A device kind the layout does not know lays out as a phone instead of failing.
        {1280, Idiom::Desktop, Orientation::Landscape, 2},
        {800, static_cast<Idiom>(42), Orientation::Portrait, 1},
    };
    for (const auto& c : cases) {
        // Names the failing case by its width, which is different in each row.
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Layout::ColumnCount(c.width, c.idiom, c.orientation), c.columns);
    }
}

TEST(PlaylistCollectionVerticalLayout, TilesAreSixteenByNineAndLeaveEightPointsEach)
{
    // One column: 375 - 8 = 367 wide, and 367 * 9 / 16 = 206.4375 high.
    const auto phone = Layout::TileSize(375, Idiom::Phone, Orientation::Portrait);
    EXPECT_DOUBLE_EQ(phone.width, 367);
    EXPECT_DOUBLE_EQ(phone.height, 206.4375);
    const auto tablet = Layout::TileSize(1024, Idiom::Pad, Orientation::Landscape);
    // 1024 / 3 has no exact double, so the three-column size is compared with a tolerance.
    EXPECT_NEAR(tablet.width, 333.333, 1e-3);
    EXPECT_NEAR(tablet.height, 187.5, 1e-9);
}

class PlaylistLayoutPreparationTest : public ui::testing::UiTest {};

TEST_F(PlaylistLayoutPreparationTest, PreparingForAnUnknownDeviceKindLaysOutPhoneColumns)
{
    auto layout = std::make_shared<Layout>();
    ui::CollectionView view(layout);
    view.setFrame({0, 0, 1280, 720});
    // The layout is told its device kind and orientation; the width comes from the view.
    layout->SetEnvironment(Idiom::Desktop, Orientation::Landscape);
    // Drops anything prepared earlier, so the next call works with the new environment.
    layout->invalidateLayout();
    EXPECT_NO_THROW(layout->prepareLayout());
    // Two phone columns in landscape: 640 - 8 = 632 points.
    EXPECT_DOUBLE_EQ(layout->itemSize.width, 1280.0 / 2 - 8);
    EXPECT_DOUBLE_EQ(layout->minimumLineSpacing, 1);
}

} // namespace
} // namespace tavlo::catalogue
