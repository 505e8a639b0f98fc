/*
 * Covers the playlist chooser, which allows several ticks, and the reload interval screen, which
 * keeps exactly one. The chooser starts hidden over a live collection of two playlists; tests
 * toggle it, move the clock with advance to get through its fades, and tap rows. Ticks are checked
 * both in the model and in the row's accessory, as the two have to stay in step.
 */
#include "app/catalogue/playlists/PlaylistChooserView.h"
#include "app/catalogue/playlists/PlaylistAutoReloadingSettingsViewController.h"

#include "CatalogueTestSupport.h"

namespace tavlo::catalogue {
namespace {

using Tile = std::shared_ptr<viewmodels::PlaylistTileItem>;

using testing::Playlist;

// Puts the chooser straight into the window, without a controller around it, and counts its change
// events.
class PlaylistChooserViewTest : public shell::testing::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Added before SetItems, so these two rows are there from the start; later additions have
        // to reach the chooser through the collection.
        items_->AddRange({Playlist("News"), Playlist("Sports")});
        chooser_ = std::make_shared<PlaylistChooserView>();
        chooser_->setFrame({0, 0, 280, 280});
        chooser_->setHidden(true);
        chooser_->SetItems(items_);
        window_->addSubview(chooser_);
        subscription_ = chooser_->SelectionChanged.Subscribe([this] { ++changes_; });
    }
    // Lays out first so that changed rows are up to date. Gives null for a row that is not on
    // screen, and is called afresh each time because the table may replace or reuse cells.
    ui::TableViewCell* Row(int row)
    {
        window_->layoutIfNeeded();
        return chooser_->Table().cellForRow({0, row});
    }
    std::shared_ptr<mvvm::ObservableCollection<Tile>> items_ =
        std::make_shared<mvvm::ObservableCollection<Tile>>();
    std::shared_ptr<PlaylistChooserView> chooser_;
    // Kept as a member so that the subscription lasts for the whole test.
    base::Subscription subscription_;
    int changes_ = 0;
};

TEST_F(PlaylistChooserViewTest, ATapTicksAndUnticksAPlaylistAndTellsEachTime)
{
    chooser_->ToggleVisibility();
    // Lets the fade-in run before the rows are touched.
    advance(0.3);
    ASSERT_NE(Row(1), nullptr);
    EXPECT_EQ(Row(1)->accessoryType(), ui::TableViewCellAccessoryType::None);

    chooser_->Table().userSelectRow({0, 1});
    // The choice lives in the playlist item, and the checkmark only shows it.
    EXPECT_TRUE((*items_)[1]->IsSelected());
    EXPECT_EQ(Row(1)->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(changes_, 1);

    chooser_->Table().userSelectRow({0, 1});
    EXPECT_FALSE((*items_)[1]->IsSelected());
    EXPECT_EQ(Row(1)->accessoryType(), ui::TableViewCellAccessoryType::None);
    EXPECT_EQ(changes_, 2);
}

TEST_F(PlaylistChooserViewTest, ToggleFadesInAndOutAndShowsPlaylistsAddedWhileHidden)
{
    items_->Add(Playlist("Films"));
    chooser_->ToggleVisibility();
    EXPECT_FALSE(chooser_->isHidden());
    advance(0.15);
    // presentation() is the value on screen in the middle of the fade, halfway at about 0.15
    // seconds; the wide bounds leave the easing curve open.
    EXPECT_GT(chooser_->presentation().alpha, 0.1);
    EXPECT_LT(chooser_->presentation().alpha, 0.9);
    advance(0.2);
    EXPECT_DOUBLE_EQ(chooser_->alpha(), 1);
    // Two playlists from SetUp and the one added while hidden.
    EXPECT_EQ(chooser_->Table().numberOfRowsInSection(0), 3);

    chooser_->ToggleVisibility();
    advance(0.35);
    EXPECT_TRUE(chooser_->isHidden());
    EXPECT_DOUBLE_EQ(chooser_->alpha(), 1) << "alpha comes back while hidden";
}

class PlaylistAutoReloadingSettingsViewControllerTest : public shell::testing::ScreenTest {};

TEST_F(PlaylistAutoReloadingSettingsViewControllerTest, OneRowPerIntervalWithTheCurrentOneTicked)
{
    auto vm = std::make_shared<viewmodels::PlaylistReloadSettingsViewModel>(loggers_, navigation_,
                                                                            nullptr);
    models::ServiceRecordK playlist;
    // The stored value 3 ticks row 3, "Every week". It has to be set before Prepare, which hands
    // the playlist to the view model.
    models::ReloadPeriod(playlist) = 3;
    vm->Prepare(playlist);
    auto screen = std::make_shared<PlaylistAutoReloadingSettingsViewController>(vm, Services());
    Show(screen);
    auto& table = screen->Table();
    ASSERT_EQ(table.numberOfRowsInSection(0), 5);
    const char* texts[] = {"Every day", "Every 12 hours", "Every 3 days", "Every week",
                           "Every 30 days"};
    // Collects every ticked row, so a tick left behind on the old row fails the comparison as
    // well.
    auto checked = [&] {
        std::vector<int> rows;
        for (int row = 0; row < 5; ++row)
            if (table.cellForRow({0, row})->accessoryType() ==
                ui::TableViewCellAccessoryType::Checkmark)
                rows.push_back(row);
        return rows;
    };
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(table.cellForRow({0, row})->textLabel().text(), texts[row]);
    EXPECT_EQ(checked(), std::vector<int>{3});

    table.userSelectRow({0, 1});
    window_->layoutIfNeeded();
    EXPECT_EQ(vm->CurrentInterval(), ingest::RefreshInterval::TwiceADay);
    EXPECT_EQ(checked(), std::vector<int>{1});
    EXPECT_TRUE(table.indexPathsForSelectedRows().empty()) << "no row stays highlighted";

    // Choosing the current interval again keeps its tick, unlike the chooser, where a second tap
    // removes it.
    table.userSelectRow({0, 1});
    window_->layoutIfNeeded();
    EXPECT_EQ(checked(), std::vector<int>{1});
}

} // namespace
} // namespace tavlo::catalogue
