/*
 * Runs a real grid screen in a hosted window, with a list view model, search and services from the
 * test doubles. Show fills the view model, builds the screen around it and hands it to the host,
 * which lays it out; tests then scroll, tap or raise search bar events on that screen. Frames and
 * cells are read after Settle, while effects that pass through the main-thread queue are read
 * after Drain or PumpMainUntil. Two tests skip Show to place the screen in a split view or a tab
 * bar, and the picture test puts its own image loader and a local HTTP server in place first.
 */
#include "app/channels/posters/PosterGridViewController.h"

#include "app/channels/images/CachedImageView.h"
#include "app/channels/tests/ChannelTestDoubles.h"
#include "app/channels/tests/PosterServer.h"
#include "app/channels/tests/ScreenHost.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/SplitViewController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/images/ImageLoader.h"
#include "platform/ui/text/TextField.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using testdoubles::PosterItem;
using testdoubles::PosterListViewModel;
using testdoubles::ScopedChannelServices;
using PosterScreen = VodChannelsViewController<PosterListViewModel>;

// The host stays empty until a test shows something, so Bar, which reaches into host, works only
// after Show or an own host.emplace.
class PosterGridViewControllerTest : public ::testing::Test {
protected:
    std::shared_ptr<PosterScreen> Show(std::size_t count, ui::Size size = {390, 844},
                                       ui::UserInterfaceIdiom idiom = ui::UserInterfaceIdiom::Phone)
    {
        // The items carry no picture address, so these grids are about cells and layout and ask
        // for no pictures.
        std::vector<std::shared_ptr<PosterItem>> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(std::make_shared<PosterItem>(
                PosterItem{{"Film " + std::to_string(i), std::nullopt, false}}));
        // The list is filled before the screen is made, so the first layout inside host.emplace
        // already sees all the items.
        viewModel->Items().AddRange(std::move(items));
        auto screen = std::make_shared<PosterScreen>(viewModel);
        host.emplace(screen, size, idiom);
        return screen;
    }
    // The search bar, in the window so that it can take the keyboard.
    ui::SearchBar& Bar(PosterScreen& screen)
    {
        // The bar may already hang in a window through the navigation bar, and then it stays where
        // it is. Otherwise its root is some plain view and it is added to the host's window here.
        auto& bar = screen.SearchControllerInstance()->searchBar();
        if (!dynamic_cast<ui::Window*>(bar.root()))
            host->window->addSubview(bar.shared_from_this());
        return bar;
    }
    void Drain() { async::MainThread::Instance().RunPending(); }

    // Declared first, so the services are in place before the view model is made and go away after
    // the view model and the host.
    ScopedChannelServices scope;
    std::shared_ptr<PosterListViewModel> viewModel = std::make_shared<PosterListViewModel>();
    std::optional<testdoubles::ScreenHost> host;
};

TEST_F(PosterGridViewControllerTest, TwentyThousandFilmsMakeOnlyTheVisibleCells)
{
    auto screen = Show(20000);
    auto& grid = screen->CollectionView();
    EXPECT_EQ(screen->title(), "Drama");
    EXPECT_EQ(grid.numberOfItemsInSection(0), 20000);
    // The upper bound of 20 stands against 20000 items: it fails at once if cells are made per
    // item rather than per visible place.
    const auto visible = grid.visibleCells().size();
    EXPECT_GT(visible, 0u);
    EXPECT_LT(visible, 20u);

    // One jump far down the list, not a slow scroll, so none of the first cells remain in view.
    grid.setContentOffset({0, 200000});
    host->Settle();
    EXPECT_LT(grid.visibleCells().size(), 20u);
    // Two screenfuls of fewer than 20 cells each stay under 40 even without reuse. What would
    // break this is making cells for the rows that were jumped over.
    EXPECT_LT(grid.reuseQueue().createdCount(), 40u);
}

TEST_F(PosterGridViewControllerTest, RotatingThePhoneChangesTwoColumnsToFour)
{
    auto screen = Show(40);
    EXPECT_EQ(screen->Layout().ColumnCount(390), 2);
    // The window's frame gives the new bounds and transitionToSize tells the controller about the
    // change. The test has to do both, since no device turns here.
    host->window->setFrame({{0, 0}, {844, 390}});
    screen->transitionToSize({844, 390});
    host->Settle();
    EXPECT_EQ(screen->Layout().ColumnCount(844), 4);
    // Four columns share 844 points, 211 each, and 20 of those go to spacing: the item is 191
    // wide.
    EXPECT_NEAR(screen->Layout().itemSize.width, 844.0 / 4 - 20, 1e-9);
}

TEST_F(PosterGridViewControllerTest, TapAndLongPressRunTheViewModelsCommands)
{
    auto screen = Show(4);
    screen->CollectionView().userSelectItem({0, 2});
    ASSERT_EQ(viewModel->open->Executed.size(), 1u);
    // The cast needs exactly a shared_ptr to PosterItem in the command's parameter; another type,
    // even a base class pointer, throws. Index path {0, 2} is section 0, row 2, hence the third
    // item.
    EXPECT_EQ(std::any_cast<std::shared_ptr<PosterItem>>(viewModel->open->Executed[0]),
              viewModel->Items()[2]);
    EXPECT_EQ(screen->CollectionSource()->LongPressCommand, viewModel->longPress);
}

// The posters of a grid come over HTTP through the image loader, only for the cells on screen:
// every poster shown asks its item to load and shows its picture once it arrived, nothing is
// fetched for the posters never shown, and the items whose cells went were told to stop.
TEST_F(PosterGridViewControllerTest, OnlyThePostersOnScreenLoadTheirPicturesOverHttp)
{
    testdoubles::PosterServer server;
    // The picture cache sits in a temporary folder of this test, so pictures stored elsewhere
    // cannot answer in place of the server and falsify the request counts.
    tavlo::testing::TempDir folder;
    ui::ImageLoaderOptions options;
    options.cacheFolder = folder / "images";
    auto services = ScopedChannelServices::Defaults();
    services.Images = std::make_shared<ui::ImageLoader>(options);
    // A second scope over the fixture's one, holding the default services but with this image
    // loader. It comes before the screen is made, and it ends before the folder and the server do.
    ScopedChannelServices withLoader(services);

    std::vector<std::shared_ptr<PosterItem>> items;
    for (int i = 0; i < 400; ++i) {
        // Each item gets a path of its own, "/posters/7.png" for item 7, so a request count per
        // path is also a count per item.
        const auto address = server.Address("/posters/" + std::to_string(i) + ".png");
        items.push_back(
            std::make_shared<PosterItem>(PosterItem{{"Film " + std::to_string(i), address, true}}));
    }
    // Copied and not moved, because the test reads Loads and Stops from the same items further
    // down.
    viewModel->Items().AddRange(items);
    auto screen = std::make_shared<PosterScreen>(viewModel);
    host.emplace(screen, ui::Size{390, 844}, ui::UserInterfaceIdiom::Phone);
    auto& grid = screen->CollectionView();

    // True once each visible cell shows its picture and has hidden its placeholder. An empty grid
    // counts as not ready, otherwise the wait would succeed before there are cells to check.
    const auto shownPictures = [&] {
        for (auto* cell : grid.visibleCells()) {
            auto* poster = dynamic_cast<VodChannelCollectionViewCell*>(cell);
            if (!poster || !poster->PosterView().ShowsImage() ||
                !poster->EmptyPosterView().isHidden())
                return false;
        }
        return !grid.visibleCells().empty();
    };
    // The top first, then a place far below it; the two screenfuls share no posters.
    for (double y : {0.0, 30'000.0}) {
        grid.setContentOffset({0, y});
        host->Settle();
        ASSERT_TRUE(tavlo::testing::PumpMainUntil(shownPictures)) << "offset " << y;
        for (auto indexPath : grid.indexPathsForVisibleItems())
            EXPECT_GE(items[std::size_t(indexPath.row)]->Loads, 1) << "row " << indexPath.row;
    }

    // Asked for: the posters that were displayed, a small part of the list, each once.
    const auto requests = server.PosterRequests();
    // 60 leaves room for both screenfuls but is far below the 400 items, so loading the whole list
    // would show.
    EXPECT_LT(requests.size(), 60u);
    for (const auto& [path, count] : requests)
        EXPECT_EQ(count, 1) << path;
    // With two columns poster 200 is in row 100, passed over by the jump from 0 to 30000.
    EXPECT_EQ(requests.count("/posters/200.png"), 0u) << "a poster between the two places";
    // The first screenful left the screen: its items were told to stop.
    EXPECT_GE(items[0]->Stops, 1);
    // Still one load after the cell was taken away: stopping an item does not start it again.
    EXPECT_EQ(items[0]->Loads, 1);
}

// A tablet shows the grid as the detail beside a list: the grid is made while the split view
// has only its list, then placed in the narrower detail column. Its columns must fit that column.
TEST_F(PosterGridViewControllerTest, AGridShownAsASplitViewsDetailFitsTheDetailColumn)
{
    std::vector<std::shared_ptr<PosterItem>> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(std::make_shared<PosterItem>(
            PosterItem{{"Film " + std::to_string(i), std::nullopt, false}}));
    viewModel->Items().AddRange(std::move(items));
    auto split = std::make_shared<ui::SplitViewController>();
    // A navigation stack with an empty controller stands for the list; the detail side is left
    // unset until the window has been laid out.
    split->setViewControllers(
        {std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>())});
    host.emplace(split, ui::Size{1180, 820}, ui::UserInterfaceIdiom::Pad);

    auto screen = std::make_shared<PosterScreen>(viewModel);
    split->showDetailViewController(std::make_shared<ui::NavigationController>(screen));
    // Layout can queue work on the main thread, and that work can ask for layout again, so the
    // queue is run between two settles before sizes are read.
    host->Settle();
    async::MainThread::Instance().RunPending();
    host->Settle();

    auto& grid = screen->CollectionView();
    const double width = grid.bounds().size.width;
    ASSERT_GT(width, 0);
    // Makes sure that the grid really is in the narrower column, with one point of slack. At the
    // full 1180 points the checks below would say nothing about the split view.
    ASSERT_LT(width, 1180 - split->primaryColumnWidth() + 1);
    // Compares the size in use with the one the layout computes for the present width. A size left
    // over from an earlier, wider layout would differ.
    EXPECT_NEAR(screen->Layout().itemSize.width, screen->Layout().ItemSizeForWidth(width).width,
                1e-6);
    ASSERT_FALSE(grid.visibleCells().empty());
    // Half a point of slack covers rounding of the frames.
    for (auto* cell : grid.visibleCells())
        EXPECT_LE(cell->frame().maxX(), width + 0.5) << "a poster cut at the column's side";
}

// One submitted text: what is typed, the searches the view model must then have received, and
// whether the field keeps the keyboard. An empty searches list means that no search may start.
struct SearchCase {
    const char* name;
    const char* typed;
    std::vector<std::string> searches;
    bool keyboardStays;
};

// Takes over the fixture with Show, Bar and Drain and adds the parameter, so each case starts with
// a fresh view model and host.
class PosterGridSearchTest : public PosterGridViewControllerTest,
                             public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PosterGridSearchTest, SubmittingSearchesForTheTrimmedText)
{
    const auto& c = GetParam();
    auto screen = Show(4);
    auto& bar = Bar(*screen);
    bar.setText(c.typed);
    // The field must hold the keyboard before the click, otherwise keyboardStays could not tell a
    // kept keyboard from one that was never there.
    bar.searchTextField().becomeFirstResponder();
    bar.searchButtonClicked.Raise();
    Drain();
    // The whole list is compared, so a second search or an untrimmed text fails as well.
    EXPECT_EQ(viewModel->searches, c.searches);
    EXPECT_EQ(bar.searchTextField().isFirstResponder(), c.keyboardStays);
}

// Only the outer spaces go: "  harbour  " becomes "harbour", while "night train" keeps its inner
// space. A text with nothing left after trimming starts no search and leaves the keyboard up. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, PosterGridSearchTest,
    ::testing::Values(SearchCase{"SpacesOnly", "   ", {}, true}, SearchCase{"Empty", "", {}, true},
                      SearchCase{"WordWithSpaces", "  harbour  ", {"harbour"}, false},
                      SearchCase{"TwoWords", "night train", {"night train"}, false}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(PosterGridViewControllerTest, CancellingResetsTheSearchEvenWithoutOne)
{
    auto screen = Show(4);
    auto& bar = Bar(*screen);
    bar.searchTextField().becomeFirstResponder();
    bar.cancelButtonClicked.Raise();
    Drain();
    // Nothing was searched before, and the reset still has to reach the view model exactly once.
    EXPECT_EQ(viewModel->resets, 1);
    EXPECT_FALSE(bar.searchTextField().isFirstResponder());
}

TEST_F(PosterGridViewControllerTest, AFailingSearchIsLoggedAndTheGridGoesOn)
{
    viewModel->failSearch = true;
    auto screen = Show(4);
    auto& bar = Bar(*screen);
    bar.setText("harbour");
    bar.searchButtonClicked.Raise();
    // The log line is the sign that the failure has been handled. Waiting for it keeps the second
    // search from starting while the first is still under way.
    ASSERT_TRUE(tavlo::testing::PumpMainUntil(
        [] { return ScopedChannelServices::Logs()->Contains("search failed for harbour"); }));
    // failSearch is left on; what counts is that the second text still reaches the view model
    // after the first failure.
    bar.setText("night");
    bar.searchButtonClicked.Raise();
    Drain();
    EXPECT_EQ(viewModel->searches, (std::vector<std::string>{"harbour", "night"}));
}

TEST_F(PosterGridViewControllerTest, PutsTheSearchFieldIntoTheNavigationBar)
{
    auto screen = Show(4);
    // Compares the controller objects themselves, so a second search controller with the same look
    // would not pass.
    EXPECT_EQ(screen->navigationItem().searchController(), screen->SearchControllerInstance());
}

TEST_F(PosterGridViewControllerTest, InsideATabBarTheSearchFieldGoesToTheTabBarsNavigationItem)
{
    auto screen = std::make_shared<PosterScreen>(viewModel);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({screen});
    // ScreenHost puts the tab controller into its navigation stack, so the navigation bar shows
    // the tab controller's item and not that of the screen inside it.
    host.emplace(tabs, ui::Size{1180, 820});
    // Asking for the view makes sure it is loaded, in case the tab controller has not yet needed
    // it.
    screen->view();
    EXPECT_EQ(tabs->navigationItem().searchController(), screen->SearchControllerInstance());
}

} // namespace
} // namespace tavlo::channels
