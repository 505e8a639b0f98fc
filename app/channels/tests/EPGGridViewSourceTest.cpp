/*
 * Checks the two data sources of the guide, for the programme grid and for the channel column, and
 * the initials that stand in a channel's logo cell. The sources read from collections handed over
 * with SetItems and follow later changes to them: rows become sections, programmes become items.
 * As delegates they also turn list scrolling into a Scrolled event. They differ in the empty
 * state, which the grid shows and the column must not.
 */
#include "app/channels/guide/EPGGridViewSource.h"
#include "app/channels/guide/EPGGridTableViewSource.h"
#include "app/channels/guide/EPGGridViewCell.h"
#include "app/channels/guide/EPGGridViewLayout.h"
#include "app/channels/guide/GuideChannelLogoCell.h"

#include "ui/kit/lists/ListStateHelpers.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using viewmodels::ProgrammeItemViewModel;
using viewmodels::ProgrammeRowViewModel;

// Builds one-hour programmes back to back from the clock's present. The tests use their number and
// identity, not their times; 0 gives a valid row without programmes.
std::shared_ptr<ProgrammeRowViewModel> RowOf(int programmes)
{
    const base::ManualClock clock;
    auto channel = std::make_shared<models::ChannelModel>();
    ProgrammeRowViewModel::ItemList items;
    for (int i = 0; i < programmes; ++i) {
        auto programme = std::make_shared<models::ProgrammeModel>();
        programme->Start = clock.UtcNow().AddHours(i);
        programme->Stop = programme->Start.AddHours(1);
        items.push_back(std::make_shared<ProgrammeItemViewModel>(channel, programme, clock));
    }
    auto row = std::make_shared<ProgrammeRowViewModel>();
    row->SetProgrammes(std::move(items));
    return row;
}

class EPGGridViewSourceTest : public ::testing::Test {
protected:
    // Order matters: the grid is built on the layout, and the source on the grid.
    std::shared_ptr<EPGGridViewLayout> layout_ = std::make_shared<EPGGridViewLayout>();
    std::shared_ptr<ui::CollectionView> grid_ = std::make_shared<ui::CollectionView>(layout_);
    std::shared_ptr<EPGGridViewSource> source_ =
        std::make_shared<EPGGridViewSource>(*grid_, EPGGridViewCell::kReuseIdentifier);
    EPGGridViewSource::RowCollection rows_;
};

TEST_F(EPGGridViewSourceTest, SectionsAreRowsAndItemsTheirProgrammes)
{
    source_->SetItems(&rows_);
    // Added after SetItems, so the source has to read the live collection and not a state taken at
    // the start.
    rows_.AddRange({RowOf(0), RowOf(5), RowOf(12)});
    EXPECT_EQ(source_->numberOfSections(*grid_), 3);
    EXPECT_FALSE(kit::ListStateHelpers::IsShowingEmptyState(*grid_));
    // A row without programmes keeps its section, so section numbers stay equal to row numbers.
    for (auto [section, count] : {std::pair{0, 0}, {1, 5}, {2, 12}})
        EXPECT_EQ(source_->numberOfItemsInSection(*grid_, section), count);
    EXPECT_EQ(source_->ItemAt({2, 11}), rows_[2]->Programmes()[11]);
    // Five programmes end at index 4 and three rows at section 2, so both paths lie just past the
    // end and must give null.
    EXPECT_EQ(source_->ItemAt({1, 5}), nullptr);
    EXPECT_EQ(source_->ItemAt({3, 0}), nullptr);
}

TEST_F(EPGGridViewSourceTest, NoRowsShowTheEmptyStateOnTheGrid)
{
    // Asked before SetItems: a source without a collection has to behave like one with an empty
    // collection.
    EXPECT_EQ(source_->numberOfSections(*grid_), 0);
    EXPECT_EQ(source_->numberOfItemsInSection(*grid_, 0), 0);
    EXPECT_TRUE(kit::ListStateHelpers::IsShowingEmptyState(*grid_));
    source_->SetItems(&rows_);
    EXPECT_EQ(source_->numberOfSections(*grid_), 0);
    EXPECT_TRUE(kit::ListStateHelpers::IsShowingEmptyState(*grid_));
    EXPECT_EQ(source_->ItemAt({0, 0}), nullptr);
}

TEST_F(EPGGridViewSourceTest, EveryScrollCallbackRaisesScrolledOnceWithTheGrid)
{
    grid_->setDelegate(source_);
    std::vector<ui::CollectionView*> senders;
    auto subscription =
        source_->Scrolled.Subscribe([&](ui::CollectionView* sender) { senders.push_back(sender); });
    // One move along x and one along y, so two events are due, both naming the grid as sender.
    grid_->setContentOffset({10, 0});
    grid_->setContentOffset({10, 20});
    EXPECT_EQ(senders, (std::vector<ui::CollectionView*>{grid_.get(), grid_.get()}));
}

TEST_F(EPGGridViewSourceTest, TheChannelColumnNeverShowsAnEmptyState)
{
    auto column = std::make_shared<ui::TableView>();
    auto source = std::make_shared<EPGGridTableViewSource>(*column);
    // An empty state is put there by hand first, so that the checks see it taken away and not
    // merely never set.
    kit::ListStateHelpers::ShowEmptyState(*column, nullptr);
    EPGGridTableViewSource::ChannelCollection channels;
    source->SetItems(&channels);
    EXPECT_EQ(source->numberOfRowsInSection(*column, 0), 0);
    EXPECT_FALSE(kit::ListStateHelpers::IsShowingEmptyState(*column));
    // Nothing may stay behind the rows either, where the empty state's view could still be seen.
    EXPECT_EQ(column->backgroundView(), nullptr);

    std::vector<ui::TableView*> senders;
    auto subscription =
        source->Scrolled.Subscribe([&](ui::TableView* sender) { senders.push_back(sender); });
    column->setDelegate(source);
    column->setContentOffset({0, 40});
    EXPECT_EQ(senders, (std::vector<ui::TableView*>{column.get()}));
}

TEST(GuideChannelLogoCellTest, InitialsTakeTheFirstLettersOfTwoWords)
{
    // A single word gives its first two letters, as "arte" does, or one if it has no more. Leading
    // spaces are skipped and a third word is ignored. Digits count as letters, but "Ö1" gives just
    // its first, and that two-byte letter must stay whole. Without letters or digits the result is
    // empty.
    struct Case {
        const char* name;
        const char* initials;
    };
    for (const auto& c : {Case{"BBC One", "BO"}, Case{"arte", "AR"}, Case{"  Das Erste HD", "DE"},
                          Case{"3sat", "3S"}, Case{"Ö1 Radio", "ÖR"}, Case{"", ""}, Case{"--", ""},
                          Case{"X", "X"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GuideChannelLogoCell::Initials(c.name), c.initials);
    }
}

} // namespace
} // namespace tavlo::channels
