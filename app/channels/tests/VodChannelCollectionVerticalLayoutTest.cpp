/*
 * Checks the poster grid's column count, item size, insets and spacing for different devices,
 * orientations and widths, and the fixed size of the sideways layout. The vertical tests attach a
 * layout to a collection view, set the environment and frame where needed, and call prepareLayout
 * themselves, so results can be read at once without a running screen. Item size is derived state:
 * it follows from width, column count and vertical inset, and keeps its last value while the width
 * is zero.
 */
#include "app/channels/posters/VodChannelCollectionVerticalLayout.h"

#include "platform/ui/lists/CollectionView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace tavlo::channels {
namespace {

using ui::InterfaceOrientation;
using ui::UserInterfaceIdiom;

// One row of the size table: device, orientation, width and inset go in, columns and item size
// come out.
struct LayoutCase {
    const char* name;
    UserInterfaceIdiom idiom;
    // Empty when the orientation is not known, which on a phone is expected to give four columns.
    std::optional<InterfaceOrientation> orientation;
    double width;
    double verticalInset;
    int columns;
    double itemWidth;
    double itemHeight;
};

class VodChannelCollectionVerticalLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(VodChannelCollectionVerticalLayoutTest, SizesPostersFromWidthAndDevice)
{
    const auto& c = GetParam();
    auto layout = std::make_shared<VodChannelCollectionVerticalLayout>();
    // Inset, environment and frame all have to be in place before prepareLayout, because the item
    // size is worked out there.
    layout->VerticalInset = c.verticalInset;
    layout->SetEnvironment(c.idiom, c.orientation);
    ui::CollectionView view(layout);
    view.setFrame({{0, 0}, {c.width, 600}});
    layout->prepareLayout();

    EXPECT_EQ(layout->ColumnCount(c.width), c.columns);
    // The table's sizes are rounded to four decimals, such as 246.6667, so an exact comparison
    // would fail.
    EXPECT_NEAR(layout->itemSize.width, c.itemWidth, 0.005);
    EXPECT_NEAR(layout->itemSize.height, c.itemHeight, 0.005);
    // Only the top and bottom follow VerticalInset; the sides stay at 2.5 even in the case where
    // the inset is 10.
    EXPECT_EQ(layout->sectionInset, (ui::EdgeInsets{c.verticalInset, 2.5, c.verticalInset, 2.5}));
    EXPECT_EQ(layout->minimumLineSpacing, 0);
    EXPECT_EQ(layout->minimumInteritemSpacing, 0);
    EXPECT_EQ(layout->scrollDirection, ui::CollectionViewScrollDirection::Vertical);
}

// Expected sizes follow one pattern: margin = inset * columns, width = view width / columns -
// margin, height = width * 4 / 3 + margin. For 375 in two columns with inset 5 that is 187.5 - 10
// = 177.5 and 236.6667 + 10 = 246.6667. A phone gets two columns in portrait and four otherwise. A
// tablet goes by width alone, with 380 the last value for two columns and 381 the first for four.
INSTANTIATE_TEST_SUITE_P(
    SizesTable, VodChannelCollectionVerticalLayoutTest,
    ::testing::Values(LayoutCase{"PhonePortrait375", UserInterfaceIdiom::Phone,
                                 InterfaceOrientation::Portrait, 375, 5, 2, 177.5, 246.6667},
                      LayoutCase{"PhoneLandscape812", UserInterfaceIdiom::Phone,
                                 InterfaceOrientation::Landscape, 812, 5, 4, 183, 264},
                      LayoutCase{"TabletNarrow380", UserInterfaceIdiom::Pad,
                                 InterfaceOrientation::Portrait, 380, 5, 2, 180, 250},
                      LayoutCase{"TabletJustOver381", UserInterfaceIdiom::Pad,
                                 InterfaceOrientation::Portrait, 381, 5, 4, 75.25, 120.3333},
                      LayoutCase{"TabletPortraitFull768", UserInterfaceIdiom::Pad,
                                 InterfaceOrientation::Portrait, 768, 5, 4, 172, 249.3333},
                      LayoutCase{"TabletLandscapeNarrowIgnoresOrientation", UserInterfaceIdiom::Pad,
                                 InterfaceOrientation::Landscape, 300, 5, 2, 140, 196.6667},
                      LayoutCase{"PhoneUnknownOrientation", UserInterfaceIdiom::Phone, std::nullopt,
                                 375, 5, 4, 73.75, 118.3333},
                      LayoutCase{"PhoneWiderVerticalInset", UserInterfaceIdiom::Phone,
                                 InterfaceOrientation::Portrait, 375, 10, 2, 167.5, 243.3333},
                      LayoutCase{"DesktopWindow1280", UserInterfaceIdiom::Desktop,
                                 InterfaceOrientation::Landscape, 1280, 5, 4, 300, 420}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Without a frame the width is zero and the starting size of 150 by 200 must survive
// prepareLayout.
TEST(VodChannelCollectionVerticalLayout, KeepsDefaultSizeUntilTheWidthIsKnown)
{
    auto layout = std::make_shared<VodChannelCollectionVerticalLayout>();
    ui::CollectionView view(layout);
    layout->prepareLayout();
    EXPECT_EQ(layout->itemSize, (ui::Size{150, 200}));

    view.setFrame({{0, 0}, {380, 600}});
    layout->prepareLayout();
    // Going back to zero width must keep the last computed size, not return to the default. At 380
    // that size is 380 / 2 - 10 = 180 wide and 180 * 4 / 3 + 10 = 250 high.
    view.setFrame({{0, 0}, {0, 600}});
    layout->prepareLayout();
    EXPECT_EQ(layout->itemSize, (ui::Size{180, 250}));
}

TEST(VodChannelCollectionVerticalLayout, RotatingAPhoneGoesFromTwoToFourColumns)
{
    auto layout = std::make_shared<VodChannelCollectionVerticalLayout>();
    ui::CollectionView view(layout);
    layout->SetEnvironment(UserInterfaceIdiom::Phone, InterfaceOrientation::Portrait);
    view.setFrame({{0, 0}, {390, 844}});
    layout->prepareLayout();
    EXPECT_EQ(layout->ColumnCount(390), 2);

    // A rotation changes both the environment and the frame. Both are updated before the layout is
    // invalidated and prepared again, so the new size is computed from a matching pair.
    layout->SetEnvironment(UserInterfaceIdiom::Phone, InterfaceOrientation::Landscape);
    view.setFrame({{0, 0}, {844, 390}});
    layout->invalidateLayout();
    layout->prepareLayout();
    EXPECT_EQ(layout->ColumnCount(844), 4);
    // Four columns with the default inset take 20 off each column: 211 - 20 = 191.
    EXPECT_NEAR(layout->itemSize.width, 844.0 / 4 - 20, 1e-9);
}

TEST(VodChannelCollectionHorizontalLayout, UsesTheFixedPosterSizeInOneSidewaysRow)
{
    // No collection view is attached, since this layout's size does not depend on a width.
    VodChannelCollectionHorizontalLayout layout;
    layout.prepareLayout();
    EXPECT_EQ(layout.itemSize, (ui::Size{150, 200}));
    EXPECT_EQ(layout.scrollDirection, ui::CollectionViewScrollDirection::Horizontal);
    EXPECT_EQ(layout.minimumLineSpacing, 0);
    EXPECT_EQ(layout.minimumInteritemSpacing, 0);
    EXPECT_EQ(layout.sectionInset, ui::EdgeInsets{});
}

} // namespace
} // namespace tavlo::channels
