// The shell as a user meets it: Tavlo starts on the bundled demo, shows the landing screen while
// its start-up runs, then the sidebar with the playlist tiles; the side menu opens over it and
// follows the downloads switch.

#include "AppDriver.h"
#include "app/channels/live/LiveChannelsParentViewController.h"
#include "app/shell/landing/LandingViewController.h"
#include "app/shell/landing/WhatsNewViewController.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/sections/SectionListViewControllers.h"
#include "app/shell/sidebar/MenuViewController.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "core/viewmodels/sections/LiveChannelsParentViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavlo {
namespace {

using Menu = shell::MenuViewController<shell::AppMenuViewModel>;
using LiveSections = shell::LiveSectionsViewController<viewmodels::KindZeroViewModelF>;
using LiveChannels =
    channels::LiveChannelsParentViewController<viewmodels::LiveChannelsParentViewModel>;

// The menu's entries in order, without and with the downloads.
const std::vector<std::string> kMenuWithoutDownloads = {"Playlists", "Films",  "Favourites",
                                                        "Recents",   "Series", "Settings"};
const std::vector<std::string> kMenuWithDownloads = {
    "Playlists", "Films", "Favourites", "Recents", "Series", "Downloads", "Settings"};

std::vector<std::string> MenuTitles(const Menu& menu)
{
    std::vector<std::string> titles;
    for (const auto& entry : menu.ViewModel()->EntryList())
        titles.push_back(entry->Title);
    return titles;
}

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
    // Downloads are on from the first start, so the menu offers them; the recents sit beside
    // the favourites.
    EXPECT_TRUE(app.WaitUntil([&] { return MenuTitles(*menu) == kMenuWithDownloads; }))
        << ::testing::PrintToString(MenuTitles(*menu));
    const auto entries = app.LabelsIn(menu->view());
    std::vector<std::string> titles;
    for (auto* label : entries)
        titles.push_back(label->text());
    EXPECT_GE(entries.size(), kMenuWithDownloads.size()) << ::testing::PrintToString(titles);
    const auto opened = app.Screenshot("menu-open");
    ExpectLabelsReadable(app, opened, entries);
    // The menu lies over the content's leading side, the dimmed content beside it.
    const auto menuFrame = app.VisibleFrame(menu->view());
    EXPECT_NEAR(menuFrame.width(), sidebar->MenuWidth(), 1);
    EXPECT_NEAR(menuFrame.minX(), 0, 1);

    // A tap on the dimmed content closes it again.
    app.Click(ui::Point{menuFrame.maxX() + 200, 400});
    ASSERT_TRUE(app.WaitUntil([&] { return sidebar->OpenFraction() == 0; }));
    // The fraction is the target at once; the menu slides out over the next third of a second.
    app.Advance(0.5);
    const auto closed = app.Screenshot("menu-closed");
    EXPECT_LT(closed.LightPixelsIn(menuFrame), opened.LightPixelsIn(menuFrame));
}

// Opens the side menu, checks that each of its entries is drawn in full and readable, and closes
// it again; answers the entries in menu order.
std::vector<std::string> EntriesOfTheOpenedMenu(flow::AppDriver& app, const std::string& step)
{
    auto* sidebar = app.Controller<shell::SidebarViewController>();
    auto* button = app.LeadingBarButton();
    EXPECT_TRUE(sidebar && button) << app.DescribeTree();
    if (!sidebar || !button)
        return {};
    app.Click(*button);
    EXPECT_TRUE(app.WaitUntil([&] { return sidebar->IsMenuOpen(); }));
    app.Advance(1.0);
    auto* menu = app.Controller<Menu>();
    EXPECT_NE(menu, nullptr);
    if (!menu)
        return {};
    const auto titles = MenuTitles(*menu);
    const auto image = app.Screenshot(step);
    const auto table = app.VisibleFrame(menu->Table());
    const auto labels = app.LabelsIn(menu->view());
    for (const auto& title : titles) {
        const auto found = std::find_if(labels.begin(), labels.end(),
                                        [&](auto* label) { return label->text() == title; });
        EXPECT_NE(found, labels.end()) << title << " is not on screen in " << image.Path();
        if (found == labels.end())
            continue;
        auto* label = *found;
        // The list is as high as its entries: none is cut off at its edge.
        const auto frame = app.VisibleFrame(*label);
        EXPECT_NEAR(frame.height(), label->bounds().size.height, 1) << title;
        EXPECT_TRUE(table.insetBy(-1, -1).contains(frame)) << title;
        ExpectLabelsReadable(app, image, {label});
    }
    app.Click(ui::Point{app.VisibleFrame(menu->view()).maxX() + 200, 400});
    EXPECT_TRUE(app.WaitUntil([&] { return sidebar->OpenFraction() == 0; }));
    return titles;
}

// The menu follows the downloads switch: switched off, the downloads leave the menu; switched on,
// they come back; after a restart with downloads on they are there from the start.
TEST(ShellFlowTest, TheMenuListsTheDownloadsWhileTheyAreOnAlsoAfterARestart)
{
    tavlo::testing::TempDir home("tavlo-flow-downloads-menu");
    flow::AppDriverOptions options;
    options.home = home.Path();
    {
        flow::AppDriver first(options);
        ASSERT_TRUE(first.WaitForRootScreen()) << first.DescribeTree();
        // The first start stores downloads on; switching waits for that, so it is not undone.
        auto downloads = first.Resolve<viewmodels::IDownloadSettings>();
        ASSERT_TRUE(first.WaitUntil([&] { return downloads->IsEnabled(); }));
        ASSERT_TRUE(first.SwitchDownloads(false));
        EXPECT_EQ(EntriesOfTheOpenedMenu(first, "switched-off"), kMenuWithoutDownloads);
        ASSERT_TRUE(first.SwitchDownloads(true));
        EXPECT_EQ(EntriesOfTheOpenedMenu(first, "switched-on"), kMenuWithDownloads);
    }

    flow::AppDriver again(options);
    ASSERT_TRUE(again.WaitForRootScreen()) << again.DescribeTree();
    EXPECT_EQ(EntriesOfTheOpenedMenu(again, "after-restart"), kMenuWithDownloads);
    // The entry opens the downloads.
    ASSERT_TRUE(again.OpenFromMenu("Downloads")) << ::testing::PrintToString(again.TextsOnScreen());
    ASSERT_TRUE(again.WaitUntil([&] { return again.ViewShowing("Programmes") != nullptr; }))
        << ::testing::PrintToString(again.TextsOnScreen());
    again.Advance(0.5);
    again.Screenshot("downloads");
}

// The first start after an update shows what is new over the root screen: its title and
// message, and this version's entries, drawn above the button, which closes it.
TEST(ShellFlowTest, AnUpdateShowsWhatIsNewWithItsEntries)
{
    flow::AppDriverOptions options;
    options.start = flow::StartKind::AfterUpdate;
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
    // Two titles, the message, the entries and the button's title.
    ASSERT_GE(texts.size(), 5u) << ::testing::PrintToString(shown);
    EXPECT_NE(app.ViewShowing("What's New"), nullptr) << ::testing::PrintToString(shown);
    EXPECT_NE(app.ViewShowing("In this version"), nullptr) << ::testing::PrintToString(shown);
    const auto entries = std::count_if(shown.begin(), shown.end(), [](const std::string& text) {
        return text.rfind("\u2022 ", 0) == 0;
    });
    EXPECT_EQ(entries, 1) << "one label lists the entries";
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
