// The shell as a user meets it: Tavlo starts on the bundled demo, shows the landing screen while
// its start-up runs, then the sidebar with the playlist tiles; the side menu opens over it.

#include "AppDriver.h"
#include "app/channels/live/LiveChannelsParentViewController.h"
#include "app/shell/landing/LandingViewController.h"
#include "app/shell/landing/WhatsNewViewController.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/sections/SectionListViewControllers.h"
#include "app/shell/sidebar/MenuViewController.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "core/viewmodels/sections/LiveChannelsParentViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

using Menu = shell::MenuViewController<shell::AppMenuViewModel>;
using LiveSections = shell::LiveSectionsViewController<viewmodels::KindZeroViewModelF>;
using LiveChannels =
    channels::LiveChannelsParentViewController<viewmodels::LiveChannelsParentViewModel>;

// Every label is drawn so that it can be read: its rectangle holds glyph pixels that stand out
// from the background behind them.
void ExpectLabelsReadable(const flow::AppDriver& app, const flow::ScreenImage& image,
                          const std::vector<ui::Label*>& labels)
{
    for (auto* label : labels)
        EXPECT_GT(image.ContrastingPixelsIn(app.VisibleFrame(*label)), 15u)
            << "\"" << label->text() << "\" cannot be read in " << image.Path();
}

TEST(ShellFlowTest, StartsOnTheLandingScreenThenShowsTheDemoInTheSidebar)
{
    flow::AppDriver app;
    // The landing screen is the first screen, before the start-up has run.
    ASSERT_TRUE(app.WaitUntil([&] { return app.Controller<shell::LandingViewController>(); }));
    const auto landing = app.Screenshot("landing");
    ASSERT_TRUE(landing.Loaded());
    EXPECT_GE(landing.Size().width, 1180);
    EXPECT_GE(landing.Size().height, 820);
    // Its spinner turns in the middle of the dark landing colour, and nothing else is drawn.
    const ui::Point middle{landing.Size().width / 2, landing.Size().height / 2};
    EXPECT_GT(landing.LightPixelsIn({middle.x - 30, middle.y - 30, 60, 60}, 120), 20u);
    EXPECT_EQ(landing.LightPixelsIn({0, 0, landing.Size().width, middle.y - 40}, 120), 0u);

    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    auto* sidebar = app.Controller<shell::SidebarViewController>();
    ASSERT_NE(sidebar, nullptr);
    EXPECT_FALSE(sidebar->IsMenuOpen());
    // The first content is the playlist tiles: the demo's tile, its name drawn.
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo Demo") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(1.0);
    const auto tiles = app.Screenshot("tiles");
    auto* tileName = dynamic_cast<ui::Label*>(app.ViewShowing("Tavlo Demo"));
    ASSERT_NE(tileName, nullptr);
    ExpectLabelsReadable(app, tiles, {tileName});

    // Its tile opens the playlist's section lists at the live TV tab: the demo's three groups.
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    auto* sections = app.Controller<LiveSections>();
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->Table().numberOfRowsInSection(0), 3);
    for (const char* name : {"News", "Sport", "Music"})
        EXPECT_NE(app.ViewShowing(name), nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    // The rows fade in.
    app.Advance(1.0);
    const auto root = app.Screenshot("sidebar");
    const auto rows = app.LabelsIn(sections->Table());
    EXPECT_GE(rows.size(), 3u);
    ExpectLabelsReadable(app, root, rows);
}

// A click on a live section opens its list of channels.
TEST(ShellFlowTest, AClickOnALiveSectionOpensItsChannels)
{
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.ClickText("News")) << ::testing::PrintToString(app.TextsOnScreen());
    LiveChannels* channels = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        channels = app.Controller<LiveChannels>();
        return channels && channels->isViewLoaded() && app.IsOnScreen(channels->view()) &&
               app.ViewShowing("Tavlo News");
    })) << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(1.0);
    const auto image = app.Screenshot("live-section");
    std::vector<ui::Label*> shown;
    for (auto* label : app.LabelsIn(channels->view()))
        if (label->text() == "Tavlo News")
            shown.push_back(label);
    ASSERT_FALSE(shown.empty());
    ExpectLabelsReadable(app, image, shown);
    // The other sections' channels are not in this list.
    EXPECT_EQ(app.ViewShowing("Tavlo Sport"), nullptr);
}

TEST(ShellFlowTest, TheMenuButtonOpensTheSideMenuWithItsEntriesDrawn)
{
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    auto* sidebar = app.Controller<shell::SidebarViewController>();
    ASSERT_NE(sidebar, nullptr);
    auto* button = app.LeadingBarButton();
    ASSERT_NE(button, nullptr) << app.DescribeTree();
    // The button sits in the bar's leading corner.
    EXPECT_LT(app.VisibleFrame(*button).minX(), 60);

    app.Click(*button);
    ASSERT_TRUE(app.WaitUntil([&] { return sidebar->IsMenuOpen(); }));
    // The menu's rows unfold after it slid in.
    app.Advance(1.0);
    auto* menu = app.Controller<Menu>();
    ASSERT_NE(menu, nullptr);
    const auto entries = app.LabelsIn(menu->view());
    // Downloads stay out of the menu while the downloads switch is off.
    std::vector<std::string> titles;
    for (auto* label : entries)
        titles.push_back(label->text());
    EXPECT_EQ(menu->ViewModel()->EntryList().Count(), 5) << ::testing::PrintToString(titles);
    EXPECT_GE(entries.size(), 5u) << ::testing::PrintToString(titles);
    const auto opened = app.Screenshot("menu-open");
    ExpectLabelsReadable(app, opened, entries);
    // The menu lies over the content's leading side, the dimmed content beside it.
    const auto menuFrame = app.VisibleFrame(menu->view());
    EXPECT_NEAR(menuFrame.width(), sidebar->MenuWidth(), 1);
    EXPECT_NEAR(menuFrame.minX(), 0, 1);

    // A tap on the dimmed content closes it again.
    app.Click(ui::Point{menuFrame.maxX() + 200, 400});
    ASSERT_TRUE(app.WaitUntil([&] { return sidebar->OpenFraction() == 0; }));
    const auto closed = app.Screenshot("menu-closed");
    EXPECT_LT(closed.LightPixelsIn(menuFrame), opened.LightPixelsIn(menuFrame));
}

// The first start of a version shows what is new over the root screen: its title and message are
// drawn above the button, which closes it.
TEST(ShellFlowTest, AFirstStartShowsWhatIsNewWithItsTexts)
{
    flow::AppDriverOptions options;
    options.whatsNew = flow::WhatsNew::Show;
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.WaitUntil([&] {
        auto* whatsNew = app.Controller<shell::WhatsNewViewController>();
        return whatsNew && app.IsOnScreen(whatsNew->view());
    }));
    app.Advance(1.0);
    auto* whatsNew = app.Controller<shell::WhatsNewViewController>();
    const auto texts = app.LabelsIn(whatsNew->view());
    std::vector<std::string> shown;
    for (auto* label : texts)
        shown.push_back(label->text());
    // A title and a message, and the button's title.
    ASSERT_GE(texts.size(), 3u) << ::testing::PrintToString(shown);
    const auto image = app.Screenshot("whats-new");
    ExpectLabelsReadable(app, image, texts);

    ASSERT_TRUE(app.ClickText("Continue")) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.WaitUntil([&] {
        auto* shownNow = app.Controller<shell::WhatsNewViewController>();
        return !shownNow || !app.IsOnScreen(shownNow->view());
    }));
    EXPECT_NE(app.ViewShowing("Tavlo Demo"), nullptr);
}

} // namespace
} // namespace tavlo
