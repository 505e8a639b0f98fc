#include "app/channels/posters/PosterGridViewController.h"

#include "app/channels/tests/ChannelTestDoubles.h"
#include "app/channels/tests/ScreenHost.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/text/TextField.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::channels {
namespace {

using testdoubles::PosterItem;
using testdoubles::PosterListViewModel;
using testdoubles::ScopedChannelServices;
using Screen = VodChannelsViewController<PosterListViewModel>;

class PosterGridViewControllerTest : public ::testing::Test {
protected:
    std::shared_ptr<Screen> Show(std::size_t count, ui::Size size = {390, 844},
                                 ui::UserInterfaceIdiom idiom = ui::UserInterfaceIdiom::Phone)
    {
        std::vector<std::shared_ptr<PosterItem>> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(std::make_shared<PosterItem>(
                PosterItem{{"Film " + std::to_string(i), std::nullopt, false}}));
        viewModel->Items().AddRange(std::move(items));
        auto screen = std::make_shared<Screen>(viewModel);
        host.emplace(screen, size, idiom);
        return screen;
    }
    // The search bar, in the window so that it can take the keyboard.
    ui::SearchBar& Bar(Screen& screen)
    {
        auto& bar = screen.SearchControllerInstance()->searchBar();
        if (!dynamic_cast<ui::Window*>(bar.root()))
            host->window->addSubview(bar.shared_from_this());
        return bar;
    }
    void Drain() { async::MainThread::Instance().RunPending(); }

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
    const auto visible = grid.visibleCells().size();
    EXPECT_GT(visible, 0u);
    EXPECT_LT(visible, 20u);

    grid.setContentOffset({0, 200000});
    host->Settle();
    EXPECT_LT(grid.visibleCells().size(), 20u);
    EXPECT_LT(grid.reuseQueue().createdCount(), 40u);
}

TEST_F(PosterGridViewControllerTest, RotatingThePhoneChangesTwoColumnsToFour)
{
    auto screen = Show(40);
    EXPECT_EQ(screen->Layout().ColumnCount(390), 2);
    host->window->setFrame({{0, 0}, {844, 390}});
    screen->transitionToSize({844, 390});
    host->Settle();
    EXPECT_EQ(screen->Layout().ColumnCount(844), 4);
    EXPECT_NEAR(screen->Layout().itemSize.width, 844.0 / 4 - 20, 1e-9);
}

TEST_F(PosterGridViewControllerTest, TapAndLongPressRunTheViewModelsCommands)
{
    auto screen = Show(4);
    screen->CollectionView().userSelectItem({0, 2});
    ASSERT_EQ(viewModel->open->Executed.size(), 1u);
    EXPECT_EQ(std::any_cast<std::shared_ptr<PosterItem>>(viewModel->open->Executed[0]),
              viewModel->Items()[2]);
    EXPECT_EQ(screen->CollectionSource()->LongPressCommand, viewModel->longPress);
}

struct SearchCase {
    const char* name;
    const char* typed;
    std::vector<std::string> searches;
    bool keyboardStays;
};

class PosterGridSearchTest : public PosterGridViewControllerTest,
                             public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PosterGridSearchTest, SubmittingSearchesForTheTrimmedText)
{
    const auto& c = GetParam();
    auto screen = Show(4);
    auto& bar = Bar(*screen);
    bar.setText(c.typed);
    bar.searchTextField().becomeFirstResponder();
    bar.searchButtonClicked.Raise();
    Drain();
    EXPECT_EQ(viewModel->searches, c.searches);
    EXPECT_EQ(bar.searchTextField().isFirstResponder(), c.keyboardStays);
}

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
    ASSERT_TRUE(tavlo::testing::PumpMainUntil(
        [] { return ScopedChannelServices::Logs()->Contains("search failed for harbour"); }));
    bar.setText("night");
    bar.searchButtonClicked.Raise();
    Drain();
    EXPECT_EQ(viewModel->searches, (std::vector<std::string>{"harbour", "night"}));
}

TEST_F(PosterGridViewControllerTest, PutsTheSearchFieldIntoTheNavigationBar)
{
    auto screen = Show(4);
    EXPECT_EQ(screen->navigationItem().searchController(), screen->SearchControllerInstance());
}

TEST_F(PosterGridViewControllerTest, InsideATabBarTheSearchFieldGoesToTheTabBarsNavigationItem)
{
    auto screen = std::make_shared<Screen>(viewModel);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({screen});
    host.emplace(tabs, ui::Size{1180, 820});
    screen->view();
    EXPECT_EQ(tabs->navigationItem().searchController(), screen->SearchControllerInstance());
}

} // namespace
} // namespace tavlo::channels
