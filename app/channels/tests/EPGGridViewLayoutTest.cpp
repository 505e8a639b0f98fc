/*
 * Checks where the guide's layout places programmes, without a screen or a database. Rows are
 * built from models with times counted from local midnight, put into rows_, and read by the layout
 * through the grid's data source. A test attaches the source, fills the rows and calls
 * prepareLayout before it asks for frames, since the size and the attributes come from that pass.
 * Expected frames follow from minutes since midnight times points per minute, and from row number
 * times row height.
 */
#include "app/channels/guide/EPGGridViewLayout.h"
#include "GuideScreenFixture.h"
#include "app/channels/guide/EPGGridViewCell.h"
#include "app/channels/guide/EPGGridViewSource.h"

#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using viewmodels::ProgrammeItemViewModel;
using viewmodels::ProgrammeRowViewModel;

// Rows of programmes built straight from models: the layout needs no database.
class EPGGridViewLayoutTest : public ::testing::Test {
protected:
    // The measures are shared by the whole process, so a device kind set here would otherwise leak
    // into the next test.
    ~EPGGridViewLayoutTest() override { app::GuideLayoutMetrics::ResetForTesting(); }

    void SetUp() override { testing::UseDeviceKind(std::nullopt); }

    base::DateTime At(int hour, int minute = 0) const
    {
        // Berlin is two hours ahead in June, so this day begins at 22:00 UTC on 9 June and At(10)
        // is 08:00 UTC.
        return clock_.UtcNow().LocalMidnightUtc() + base::TimeSpan::FromHours(hour) +
               base::TimeSpan::FromMinutes(minute);
    }

    // A row of programmes given as (start hour, start minute, length in minutes).
    std::shared_ptr<ProgrammeRowViewModel> Row(std::vector<std::array<int, 3>> spans)
    {
        auto channel = std::make_shared<models::ChannelModel>();
        auto row = std::make_shared<ProgrammeRowViewModel>();
        ProgrammeRowViewModel::ItemList items;
        for (const auto& [hour, minute, length] : spans) {
            auto programme = std::make_shared<models::ProgrammeModel>();
            programme->Start = At(hour, minute);
            // The stop follows from the length: {10, 0, 90} runs from 10:00 to 11:30. Nothing here
            // sorts the spans or checks them for overlap, so callers give them in order.
            programme->Stop = programme->Start + base::TimeSpan::FromMinutes(length);
            items.push_back(std::make_shared<ProgrammeItemViewModel>(channel, programme, clock_));
        }
        row->SetProgrammes(std::move(items));
        return row;
    }

    void Show(std::vector<std::shared_ptr<ProgrammeRowViewModel>> rows)
    {
        // The collection is refilled in place, because the source was given its address and goes
        // on reading from it.
        rows_.Clear();
        rows_.AddRange(std::move(rows));
    }

    int PrepareCounting()
    {
        int raised = 0;
        // The subscription lives as long as this call; its handler writes to `raised`, which lives
        // no longer either.
        auto subscription = layout_->ContentSizeChanged.Subscribe(
            [&](const EPGGridViewLayout*, ui::Size) { ++raised; });
        layout_->prepareLayout();
        return raised;
    }

    // Declared first, so the zone is in force before the other members are built and until they
    // are gone.
    tavlo::testing::ScopedTimeZone zone_{"Europe/Berlin"};
    base::ManualClock clock_{base::DateTime(2026, 6, 10, 10, 30, 0, base::DateTimeKind::Utc)};
    // The grid is built on the layout and the source on the grid, so these three must keep their
    // order.
    std::shared_ptr<EPGGridViewLayout> layout_ = std::make_shared<EPGGridViewLayout>();
    std::shared_ptr<ui::CollectionView> grid_ = std::make_shared<ui::CollectionView>(layout_);
    std::shared_ptr<EPGGridViewSource> source_ =
        std::make_shared<EPGGridViewSource>(*grid_, EPGGridViewCell::kReuseIdentifier);
    EPGGridViewSource::RowCollection rows_;

    // Kept out of SetUp so that a test can look at a layout whose grid has no source.
    void Attach()
    {
        grid_->setDataSource(source_);
        source_->SetItems(&rows_);
    }
};

TEST_F(EPGGridViewLayoutTest, FramesAndContentSizeFollowTheDeviceKindsMeasures)
{
    // The frame is that of the third row's second programme. At 3 points a minute 10:00 is x 1800,
    // 90 minutes are 270 wide, and two rows above make y 120. Kind 3 has 5 points a minute and
    // rows of 100, which gives 3000, 450 and 200.
    struct Case {
        std::optional<std::int32_t> kind;
        ui::Size content;
        ui::Rect tenToHalfPastEleven;
    };
    for (const auto& c : {Case{std::nullopt, {4320, 180}, {1800, 120, 270, 60}},
                          Case{1, {4320, 180}, {1800, 120, 270, 60}},
                          Case{3, {7200, 300}, {3000, 200, 450, 100}}}) {
        SCOPED_TRACE(c.kind ? *c.kind : -1);
        testing::UseDeviceKind(c.kind);
        Attach();
        Show({Row({{0, 0, 60}}), Row({{6, 0, 30}}), Row({{8, 0, 120}, {10, 0, 90}})});
        // One report for each fill, also in the second case, whose content is as large as the
        // first's.
        EXPECT_EQ(PrepareCounting(), 1);
        EXPECT_EQ(layout_->ContentSize(), c.content);
        EXPECT_EQ(layout_->collectionViewContentSize(), c.content);
        const auto attributes = layout_->layoutAttributesForItemAtIndexPath({2, 1});
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->frame, c.tenToHalfPastEleven);
        EXPECT_EQ(EPGGridViewLayout::RowHeight(), c.content.height / 3);
    }
}

TEST_F(EPGGridViewLayoutTest, ElementsInRectAreThoseItMeetsInSectionAndProgrammeOrder)
{
    Attach();
    // Every row has a gap from 12:00 to 13:00 (x 2160 to 2340 at 3 points a minute).
    Show({Row({{10, 0, 120}, {13, 0, 60}}), Row({{11, 0, 60}, {13, 0, 30}, {13, 30, 30}}),
          Row({{9, 0, 180}, {14, 0, 60}})});
    layout_->prepareLayout();

    // From 2170 to 2320, wholly inside the gap, though the rectangle crosses all three rows.
    EXPECT_TRUE(layout_->layoutAttributesForElementsInRect({2170, 0, 150, 180}).empty());

    std::vector<ui::IndexPath> all;
    for (const auto& a : layout_->layoutAttributesForElementsInRect({0, 0, 4320, 180}))
        all.push_back(a.indexPath);
    // Ordered by row first and then by position in the row: the 9:00 programme starts earliest but
    // comes after those of the rows above it.
    EXPECT_EQ(all,
              (std::vector<ui::IndexPath>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}));

    // The second row only, from 13:15 on: the programme running then and the one after it.
    std::vector<ui::IndexPath> part;
    // x 2385 is 795 minutes, or 13:15, and y 70 to 90 stays within the second row's 60 to 120. The
    // programme from 13:00 starts left of the rectangle and must still be found, as it runs until
    // x 2430.
    for (const auto& a : layout_->layoutAttributesForElementsInRect({2385, 70, 400, 20}))
        part.push_back(a.indexPath);
    EXPECT_EQ(part, (std::vector<ui::IndexPath>{{1, 1}, {1, 2}}));
}

TEST_F(EPGGridViewLayoutTest, AnEmptyGuideHasNoContentAndAnEmptiedOneLosesItsOldSize)
{
    Attach();
    // Zero before and zero after, so there is nothing to report.
    EXPECT_EQ(PrepareCounting(), 0);
    EXPECT_EQ(layout_->ContentSize(), (ui::Size{0, 0}));
    EXPECT_TRUE(layout_->layoutAttributesForElementsInRect({0, 0, 4320, 600}).empty());

    // One hour of programmes per row still gives the full day's width; the rows decide just the
    // height, 5 x 60 = 300.
    Show({Row({{1, 0, 60}}), Row({{1, 0, 60}}), Row({{1, 0, 60}}), Row({{1, 0, 60}}),
          Row({{1, 0, 60}})});
    EXPECT_EQ(PrepareCounting(), 1);
    EXPECT_EQ(layout_->ContentSize(), (ui::Size{4320, 300}));

    // Kept, the grid could still be scrolled over five rows of nothing.
    Show({});
    EXPECT_EQ(PrepareCounting(), 1);
    EXPECT_EQ(layout_->ContentSize(), (ui::Size{0, 0}));
    // Preparing an empty guide again is no change and must stay silent.
    EXPECT_EQ(PrepareCounting(), 0);
}

TEST_F(EPGGridViewLayoutTest, WithoutAGuideSourceTheLayoutHasNoChannels)
{
    // Without a source the layout finds no rows, and each question must get an empty answer
    // instead of failing.
    EXPECT_EQ(layout_->Channels(), nullptr);
    EXPECT_EQ(PrepareCounting(), 0);
    EXPECT_TRUE(layout_->layoutAttributesForElementsInRect({0, 0, 100, 100}).empty());
    EXPECT_FALSE(layout_->layoutAttributesForItemAtIndexPath({0, 0}));
}

} // namespace
} // namespace tavlo::channels
