// The window at a laptop's 1280x800 and narrowed to 520 points: every main screen reflows to the
// width. The playlist tiles take fewer columns and keep their 16:9 shape with the icon clear of
// the name band and the add sign whole; the tab bars show every tab, also when the window
// changed size while their screen was hidden; the live channels' segmented choice never lies
// over a title, also on a phone after going back from the channels; posters stand upright and
// whole.

#include "AppDriver.h"
#include "app/catalogue/playlists/PlaylistCollectionViewCell.h"
#include "app/channels/posters/VodChannelCollectionViewCell.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controls/SegmentedControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavlo {
namespace {

bool Contains(ui::Rect outer, ui::Rect inner)
{
    constexpr double kSlack = 0.5;
    return inner.minX() >= outer.minX() - kSlack && inner.minY() >= outer.minY() - kSlack &&
           inner.maxX() <= outer.maxX() + kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

ui::Rect InWindow(flow::AppDriver& app, ui::View& view)
{
    return view.convertRectTo(view.bounds(), &app.Root());
}

// Each playlist tile is 16:9 with its icon whole and above the name band; the add tile shows
// its sign whole. Answers how many tiles were checked.
int ExpectTilesFit(flow::AppDriver& app, double width)
{
    int tiles = 0;
    const double wanted = 9.0 / 16;
    for (auto* tile : app.Views<catalogue::PlaylistCollectionViewCell>()) {
        if (!app.IsOnScreen(*tile))
            continue;
        ++tiles;
        const ui::Rect frame = InWindow(app, *tile);
        const ui::Rect background = InWindow(app, tile->Background());
        const ui::Rect icon = InWindow(app, tile->Icon());
        const ui::Rect band = InWindow(app, tile->NameBand());
        EXPECT_NEAR(frame.height() / frame.width(), wanted, 0.01) << width;
        EXPECT_TRUE(Contains(background, icon)) << width << ": the icon is cut";
        EXPECT_LE(icon.maxY(), band.minY() + 0.5) << width << ": the name band covers the icon";
        EXPECT_TRUE(Contains(app.Root().bounds(), frame)) << width << ": the tile is cut";
    }
    for (auto* tile : app.Views<catalogue::AddPlaylistCollectionViewCell>()) {
        if (!app.IsOnScreen(*tile))
            continue;
        ++tiles;
        const ui::Rect frame = InWindow(app, *tile);
        EXPECT_NEAR(frame.height() / frame.width(), wanted, 0.01) << width;
        EXPECT_TRUE(Contains(InWindow(app, tile->Background()), InWindow(app, tile->AddLabel())))
            << width << ": the add sign is cut";
        EXPECT_TRUE(Contains(app.Root().bounds(), frame)) << width << ": the add tile is cut";
    }
    return tiles;
}

// Every tab of the tab bar on screen lies whole inside the bar and the window.
void ExpectAllTabsShown(flow::AppDriver& app, const std::vector<std::string>& tabs,
                        const std::string& where)
{
    auto* bar = app.OnScreen<ui::TabBar>();
    ASSERT_NE(bar, nullptr) << where << "\n" << app.DescribeTree();
    const ui::Rect visible = app.VisibleFrame(*bar);
    EXPECT_NEAR(visible.width(), InWindow(app, *bar).width(), 0.5)
        << where << ": the tab bar is wider than its place";
    for (const auto& tab : tabs) {
        const auto frame = app.TextFrameIn(*bar, tab);
        ASSERT_TRUE(frame) << where << ": no " << tab << " tab; "
                           << ::testing::PrintToString(app.TextsOnScreen());
        EXPECT_TRUE(Contains(visible, *frame)) << where << ": the " << tab << " tab is cut";
    }
}

// No segmented control on screen lies over a navigation bar's title.
void ExpectNoSegmentOverATitle(flow::AppDriver& app, const std::string& where)
{
    for (auto* bar : app.Views<ui::NavigationBar>()) {
        auto& title = bar->titleLabel();
        if (!app.IsOnScreen(*bar) || title.text().empty() || !app.IsOnScreen(title))
            continue;
        const ui::Rect titleFrame = app.VisibleFrame(title);
        for (auto* segments : app.Views<ui::SegmentedControl>()) {
            if (app.IsOnScreen(*segments)) {
                EXPECT_TRUE(app.VisibleFrame(*segments).intersection(titleFrame).isEmpty())
                    << where << ": a segmented choice over \"" << title.text() << "\"";
            }
        }
    }
}

// Posters on screen stand upright and lie whole inside the window.
void ExpectPostersFit(flow::AppDriver& app, double width)
{
    std::vector<ui::Rect> posters;
    for (auto* poster : app.Views<channels::VodChannelCollectionViewCell>())
        if (app.IsOnScreen(*poster))
            posters.push_back(InWindow(app, *poster));
    ASSERT_FALSE(posters.empty()) << width;
    for (const auto& poster : posters) {
        EXPECT_GT(poster.height(), poster.width()) << width << ": posters stand upright";
        EXPECT_TRUE(Contains(app.Root().bounds(), poster)) << width << ": a poster is cut";
    }
}

void Resize(flow::AppDriver& app, int width)
{
    SDL_SetWindowSize(app.SdlWindow(), width, 800);
    ASSERT_TRUE(app.WaitUntil([&] { return app.Root().bounds().width() == width; }));
    app.Advance(0.5);
}

const std::vector<std::string> kSectionTabs{"Live TV", "Films", "Series"};

// Walks the main screens at the window's width.
void WalkTheScreens(flow::AppDriver& app, int width)
{
    const std::string at = std::to_string(width);
    ASSERT_TRUE(app.OpenFromMenu("Playlists")) << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    app.Screenshot(at + "-playlists");
    EXPECT_EQ(ExpectTilesFit(app, width), 2) << app.DescribeTree();

    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    app.Screenshot(at + "-sections");
    ExpectAllTabsShown(app, kSectionTabs, at + " sections");
    ASSERT_TRUE(app.ClickText("News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo News") != nullptr; }));
    app.Advance(0.5);
    app.Screenshot(at + "-channels");
    ExpectNoSegmentOverATitle(app, at + " channels");
    ASSERT_TRUE(app.ClickText("TV Guide"));
    app.Advance(0.5);
    app.Screenshot(at + "-guide");
    ExpectNoSegmentOverATitle(app, at + " guide");
    ASSERT_TRUE(app.ClickText("Channels"));
    app.Advance(0.5);

    ASSERT_TRUE(app.ClickText("Films"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("2 films") != nullptr; }));
    app.Advance(0.5);
    ASSERT_TRUE(app.ClickText("2 films"));
    ASSERT_TRUE(app.WaitUntil(
        [&] { return app.OnScreen<channels::VodChannelCollectionViewCell>() != nullptr; }));
    app.Advance(0.5);
    app.Screenshot(at + "-films");
    ExpectPostersFit(app, width);
    ExpectAllTabsShown(app, kSectionTabs, at + " films");
    ExpectNoSegmentOverATitle(app, at + " films");

    const std::pair<std::string, std::vector<std::string>> libraries[] = {
        {"Favourites", kSectionTabs},
        {"Recents", kSectionTabs},
        {"Downloads", {"Films", "Programmes"}},
    };
    for (const auto& [title, tabs] : libraries) {
        ASSERT_TRUE(app.OpenFromMenu(title)) << ::testing::PrintToString(app.TextsOnScreen());
        app.Advance(0.5);
        app.Screenshot(at + "-" + title);
        ExpectAllTabsShown(app, tabs, at + " " + title);
    }
    ASSERT_TRUE(app.OpenFromMenu("Settings")) << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    app.Screenshot(at + "-settings");
    ASSERT_NE(app.ViewShowing("Custom Programme Guide"), nullptr);
    EXPECT_TRUE(Contains(app.Root().bounds(),
                         app.VisibleFrame(*app.ViewShowing("Custom Programme Guide"))));
}

// On a phone the live channels open over the section lists; going back leaves the title alone,
// and the tab bar follows the width the window took meanwhile.
void GoBackFromTheChannelsOnAPhone()
{
    flow::AppDriverOptions options;
    options.device = device::UserInterfaceIdiom::Phone;
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    Resize(app, 1280);
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.ClickText("News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo News") != nullptr; }));
    app.Advance(0.5);
    Resize(app, 520);
    app.Screenshot("phone-channels");
    ASSERT_NE(app.LeadingBarButton(), nullptr);
    app.Click(*app.LeadingBarButton());
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo News") == nullptr; }));
    app.Advance(0.5);
    app.Screenshot("phone-sections");
    ExpectAllTabsShown(app, kSectionTabs, "phone sections");
    ExpectNoSegmentOverATitle(app, "phone sections");
}

TEST(NarrowWindowFlowTest, EveryScreenReflowsToTheWindowsWidth)
{
    GoBackFromTheChannelsOnAPhone();

    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    Resize(app, 1280);
    WalkTheScreens(app, 1280);
    // Narrowed while the sections and the library's tabs are hidden behind the settings.
    Resize(app, 520);
    WalkTheScreens(app, 520);

    // Widened again while the sections show.
    ASSERT_TRUE(app.OpenFromMenu("Playlists"));
    ASSERT_TRUE(app.OpenPlaylist());
    Resize(app, 1280);
    app.Screenshot("widened-sections");
    ExpectAllTabsShown(app, kSectionTabs, "widened sections");
    Resize(app, 520);
    app.Screenshot("narrowed-sections");
    ExpectAllTabsShown(app, kSectionTabs, "narrowed sections");
    // And while the favourites show, whose tab bar spans the window.
    ASSERT_TRUE(app.OpenFromMenu("Favourites"));
    app.Advance(0.5);
    Resize(app, 1280);
    app.Screenshot("widened-favourites");
    ExpectAllTabsShown(app, kSectionTabs, "widened favourites");
    Resize(app, 520);
    app.Screenshot("narrowed-favourites");
    ExpectAllTabsShown(app, kSectionTabs, "narrowed favourites");
}

} // namespace
} // namespace tavlo
