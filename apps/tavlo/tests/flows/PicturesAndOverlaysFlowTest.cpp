// What floats over the screens, as a new user meets it on the bundled demo at 1280x800 and at
// 520 points wide: every picture the playlist names loads (channel logos, the guide's logos,
// film and series posters), the sheets of options open as popovers pointing at the tile or
// programme they came from, the zapping panel leaves the player's close button free, marks the
// channel playing and closes with a click beside it, and the mini player sits above the tab bar,
// whose tabs stay clickable, and follows a drag to another corner.

#include "AppDriver.h"
#include "app/catalogue/playlists/PlaylistCollectionViewCell.h"
#include "app/channels/guide/EPGGridViewCell.h"
#include "app/channels/guide/EPGGridViewController.h"
#include "app/channels/guide/GuideChannelLogoCell.h"
#include "app/channels/images/CachedImageView.h"
#include "app/channels/player/TavloFullscreenPlayerView.h"
#include "app/channels/player/TavloFullscreenPlayerViewController.h"
#include "app/channels/player/TavloMiniPlayerView.h"
#include "app/channels/player/TavloZappingAnchorView.h"
#include "app/channels/player/TavloZappingView.h"
#include "app/channels/player/ZappingLiveChannelTableViewCell.h"
#include "app/channels/posters/VodChannelCollectionViewCell.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/dialogs/AlertController.h"
#include "player/AppPlayerViewModel.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tavlo {
namespace {

using OverlaysPlayerScreen =
    channels::TavloFullscreenPlayerViewController<player::AppPlayerViewModel>;

// The sheet of options on screen, or null.
ui::AlertController* OptionsOnScreen(const flow::AppDriver& app)
{
    auto* sheet = app.Controller<ui::AlertController>();
    return sheet && sheet->isViewLoaded() && app.IsOnScreen(sheet->view()) ? sheet : nullptr;
}

// Whether the sheet is a popover whose arrow tip touches `origin` (window points): beside it
// above or below, within the origin's width, and wholly inside the window.
::testing::AssertionResult PointsAt(flow::AppDriver& app, ui::AlertController& sheet,
                                    ui::Rect origin)
{
    auto* popover = sheet.popoverPresentationController();
    if (!popover || popover->arrowDirection() == ui::PopoverArrowDirection::Unknown)
        return ::testing::AssertionFailure() << "not a popover with an arrow";
    const ui::Rect body = sheet.view().convertRectTo(sheet.view().bounds(), &app.Root());
    const ui::Rect window = app.Root().bounds();
    if (body.minX() < 0 || body.minY() < 0 || body.maxX() > window.maxX() ||
        body.maxY() > window.maxY())
        return ::testing::AssertionFailure()
               << "off screen at " << body.minX() << "," << body.minY() << " " << body.width()
               << "x" << body.height();
    const bool below = popover->arrowDirection() == ui::PopoverArrowDirection::Up;
    const double gap = below ? body.minY() - origin.maxY() : origin.minY() - body.maxY();
    if (gap < 0 || gap > 20)
        return ::testing::AssertionFailure() << "the body is " << gap << " points from its origin";
    if (body.maxX() < origin.minX() || body.minX() > origin.maxX())
        return ::testing::AssertionFailure() << "beside its origin, not at it";
    return ::testing::AssertionSuccess();
}

// The on-screen pictures with an address, and how many of them show their picture.
std::pair<std::size_t, std::size_t> PicturesShown(const flow::AppDriver& app)
{
    std::size_t named = 0, shown = 0;
    for (auto* picture : app.Views<channels::CachedImageView>())
        if (app.IsOnScreen(*picture) && picture->ImageAddress()) {
            ++named;
            shown += picture->ShowsImage() ? 1 : 0;
        }
    return {named, shown};
}

// The addresses of the on-screen pictures not shown (for failure messages).
std::vector<std::string> PicturesMissing(const flow::AppDriver& app)
{
    std::vector<std::string> missing;
    for (auto* picture : app.Views<channels::CachedImageView>())
        if (app.IsOnScreen(*picture) && picture->ImageAddress() && !picture->ShowsImage())
            missing.push_back(*picture->ImageAddress());
    return missing;
}

bool AllPicturesShown(const flow::AppDriver& app)
{
    const auto [named, shown] = PicturesShown(app);
    return named > 0 && named == shown;
}

// Whether a click at the middle of `view` lands on it (nothing lies over it).
bool Clickable(flow::AppDriver& app, const ui::View& view)
{
    const ui::Rect frame = app.VisibleFrame(view);
    if (frame.isEmpty())
        return false;
    auto* hit = app.Root().hitTest({frame.midX(), frame.midY()});
    return hit && (hit == &view || hit->isDescendantOf(&view));
}

bool Overlap(ui::Rect a, ui::Rect b)
{
    return !a.intersection(b).isEmpty();
}

TEST(PicturesAndOverlaysFlowTest, PicturesLoadPopoversPointAndOverlaysLeaveTheControlsFree)
{
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    // A laptop's screen.
    SDL_SetWindowSize(app.SdlWindow(), 1280, 800);
    ASSERT_TRUE(app.WaitUntil([&] { return app.Root().bounds().width() == 1280; }));

    // The add tile's sheet is a popover under (or over) the tile.
    catalogue::AddPlaylistCollectionViewCell* addTile = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        return (addTile = app.OnScreen<catalogue::AddPlaylistCollectionViewCell>()) != nullptr;
    })) << app.DescribeTree();
    const ui::Rect addFrame = app.VisibleFrame(*addTile);
    app.Click(*addTile);
    ui::AlertController* sheet = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] { return (sheet = OptionsOnScreen(app)) != nullptr; }))
        << app.DescribeTree();
    app.Advance(0.5);
    app.Screenshot("add-popover");
    EXPECT_TRUE(PointsAt(app, *sheet, addFrame));
    // A click beside the popover closes it.
    app.Click(ui::Point{1000, 700});
    ASSERT_TRUE(app.WaitUntil([&] { return OptionsOnScreen(app) == nullptr; }));
    app.Advance(0.5);

    // The channels' logos load from the demo's files.
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("News") != nullptr; }));
    ASSERT_TRUE(app.ClickText("News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo News") != nullptr; }));
    ASSERT_TRUE(app.WaitUntil([&] { return AllPicturesShown(app); }))
        << ::testing::PrintToString(PicturesMissing(app));
    app.Advance(0.5);
    app.Screenshot("channels");

    // The guide shows the logo beside the programmes, and a programme's sheet points at it.
    ASSERT_TRUE(app.ClickText("TV Guide"));
    ASSERT_TRUE(app.WaitUntil([&] {
        for (auto* logo : app.Views<channels::GuideChannelLogoCell>())
            if (app.IsOnScreen(*logo) && logo->LogoView().image())
                return !app.Views<channels::EPGGridViewCell>().empty();
        return false;
    })) << app.DescribeTree();
    app.Advance(1.0);
    // A programme still to come (the driver's clock stands at noon).
    channels::EPGGridViewCell* programme = nullptr;
    for (auto* cell : app.Views<channels::EPGGridViewCell>())
        if (app.IsOnScreen(*cell) && cell->TitleLabel().text() == "Weather Watch")
            programme = cell;
    ASSERT_NE(programme, nullptr) << app.DescribeTree();
    // On a busy machine the guide may still be placing its programmes as they arrive: click
    // once the programme has stayed put for a few steps.
    ui::Rect programmeFrame = app.VisibleFrame(*programme);
    int stillSteps = 0;
    ASSERT_TRUE(app.WaitUntil([&] {
        const auto previous = programmeFrame;
        programmeFrame = app.VisibleFrame(*programme);
        stillSteps = programmeFrame == previous ? stillSteps + 1 : 0;
        return stillSteps > 10;
    }));
    app.Click(*programme);
    ASSERT_TRUE(app.WaitUntil([&] { return (sheet = OptionsOnScreen(app)) != nullptr; }))
        << app.DescribeTree();
    app.Advance(0.5);
    app.Screenshot("guide-popover");
    EXPECT_EQ(sheet->alertTitle(), "Weather Watch");
    EXPECT_TRUE(PointsAt(app, *sheet, programmeFrame));
    // A click beside the popover closes it.
    app.Click(ui::Point{1000, 700});
    ASSERT_TRUE(app.WaitUntil([&] { return OptionsOnScreen(app) == nullptr; }));
    app.Advance(0.5);

    // Playing a channel: the zapping panel marks it and leaves the close button in reach.
    ASSERT_TRUE(app.ClickText("Channels"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo News") != nullptr; }));
    ASSERT_TRUE(app.ClickText("Tavlo News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.Controller<OverlaysPlayerScreen>() != nullptr; }));
    auto video = app.Resolve<player::PlayerVideoView>();
    ASSERT_TRUE(app.WaitUntil([&] { return video->HasPicture() && app.IsOnScreen(*video); }))
        << app.Screenshot("no-player").Path();
    auto& playerView = *app.Controller<OverlaysPlayerScreen>()->PlayerView();
    auto& anchor = playerView.ZappingAnchorView();
    app.MoveMouse({600, 400});
    ASSERT_TRUE(app.WaitUntil([&] { return app.IsOnScreen(anchor); }));
    // The controls have faded in.
    app.Advance(0.4);
    app.Click(anchor);
    auto& panel = playerView.ZappingView();
    ASSERT_TRUE(app.WaitUntil([&] {
        return playerView.IsZappingVisible() && panel.Items().Count() > 0;
    })) << app.Screenshot("no-zapping").Path()
        << " enabled " << playerView.IsZappingEnabled << " visible "
        << playerView.IsZappingVisible();
    app.Advance(0.5);
    app.MoveMouse({900, 300});
    auto& close = playerView.ActionView().LeftButton();
    ASSERT_TRUE(app.WaitUntil([&] { return app.IsOnScreen(close); }, 60));
    app.Advance(0.5);
    const auto zapping = app.Screenshot("zapping");
    EXPECT_TRUE(Clickable(app, close))
        << "the panel lies over the close button: "
        << (app.Root().hitTest({app.VisibleFrame(close).midX(), app.VisibleFrame(close).midY()})
                ? typeid(*app.Root().hitTest(
                             {app.VisibleFrame(close).midX(), app.VisibleFrame(close).midY()}))
                      .name()
                : "nothing")
        << " " << app.VisibleFrame(close).midX() << "," << app.VisibleFrame(close).midY();
    channels::ZappingLiveChannelTableViewCell* playing = nullptr;
    std::size_t marked = 0;
    for (auto* row : app.Views<channels::ZappingLiveChannelTableViewCell>())
        if (app.IsOnScreen(*row) && row->IsPlaying()) {
            playing = row;
            ++marked;
        }
    ASSERT_EQ(marked, 1u);
    auto* news = app.ViewShowing("Tavlo News");
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->isDescendantOf(playing)) << "another channel is marked";
    // The marked row's leading bar stands out from the panel's dark backdrop beside the others.
    const auto leading = [&](const ui::View& row) {
        const ui::Rect frame = app.VisibleFrame(row);
        return zapping.PixelAt({frame.minX() + 1, frame.midY()});
    };
    const auto distance = [](std::uint32_t a, std::uint32_t b) {
        int sum = 0;
        for (int shift : {0, 8, 16})
            sum += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        return sum;
    };
    // Beside the other rows, or the panel's backdrop under the rows.
    std::vector<std::uint32_t> plain;
    double rowsEnd = app.VisibleFrame(*playing).maxY();
    for (auto* row : app.Views<channels::ZappingLiveChannelTableViewCell>())
        if (app.IsOnScreen(*row)) {
            rowsEnd = std::max(rowsEnd, app.VisibleFrame(*row).maxY());
            if (row != playing)
                plain.push_back(leading(*row));
        }
    const ui::Rect panelFrame = app.VisibleFrame(panel);
    ASSERT_LT(rowsEnd + 20, panelFrame.maxY());
    plain.push_back(zapping.PixelAt({panelFrame.minX() + 1, rowsEnd + 20}));
    for (const auto colour : plain)
        EXPECT_GT(distance(colour, leading(*playing)), 80) << "the playing row does not stand out";
    // A click beside the panel closes it.
    app.Click(ui::Point{1000, 420});
    ASSERT_TRUE(app.WaitUntil([&] { return !playerView.IsZappingVisible(); }, 300))
        << app.Screenshot("still-open").Path();

    // Closing the player goes on in the mini player, above the tab bar.
    app.MoveMouse({700, 300});
    ASSERT_TRUE(app.WaitUntil([&] { return app.IsOnScreen(close); }, 60));
    app.Click(close);
    ASSERT_TRUE(app.WaitUntil([&] { return app.Controller<OverlaysPlayerScreen>() == nullptr; }));
    channels::TavloMiniPlayerView* mini = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        mini = app.OnScreen<channels::TavloMiniPlayerView>();
        return mini != nullptr;
    }));
    // Back at the sections, whose tab bar comes back under the mini player's corner. On a
    // tablet the section lists stay beside what they open, so there is nothing to go back from.
    const auto backToTheSections = [&] {
        if (app.OnScreen<ui::TabBar>() != nullptr)
            return;
        ASSERT_NE(app.LeadingBarButton(), nullptr);
        app.Click(*app.LeadingBarButton());
    };
    backToTheSections();
    ui::TabBar* tabs = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] { return (tabs = app.OnScreen<ui::TabBar>()) != nullptr; }))
        << app.DescribeTree();
    app.Advance(1.0);
    const auto withMini = app.Screenshot("mini-player");
    EXPECT_FALSE(Overlap(app.VisibleFrame(*mini), app.VisibleFrame(*tabs)));
    EXPECT_GT(app.VisibleFrame(*mini).minX(), withMini.Size().width / 2) << "bottom right";
    const auto seriesTab = app.TextFrameIn(*tabs, "Series");
    ASSERT_TRUE(seriesTab);
    auto* hit = app.Root().hitTest({seriesTab->midX(), seriesTab->midY()});
    EXPECT_TRUE(hit && (hit == tabs || hit->isDescendantOf(tabs)))
        << "the Series tab is under something else";

    // The series' and the films' posters load.
    ASSERT_TRUE(app.ClickText("Series"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Orbit") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    ASSERT_TRUE(app.ClickText("Orbit"));
    ASSERT_TRUE(app.WaitUntil([&] {
        return app.OnScreen<channels::VodChannelCollectionViewCell>() && AllPicturesShown(app);
    })) << ::testing::PrintToString(PicturesMissing(app));
    app.Advance(0.5);
    app.Screenshot("series");
    backToTheSections();
    ASSERT_TRUE(app.WaitUntil([&] { return app.OnScreen<ui::TabBar>() != nullptr; }));
    tabs = app.OnScreen<ui::TabBar>();
    ASSERT_TRUE(app.ClickText("Films"));
    // The films' group row, by its count (the tab and the title say "Films" too).
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("2 films") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(0.5);
    ASSERT_TRUE(app.ClickText("2 films"));
    ASSERT_TRUE(app.WaitUntil([&] {
        return app.OnScreen<channels::VodChannelCollectionViewCell>() && AllPicturesShown(app);
    })) << app.Screenshot("no-films").Path()
        << ::testing::PrintToString(PicturesMissing(app));
    app.Advance(0.5);
    app.Screenshot("films");

    // A drag takes the mini player to the top left corner, below the navigation bar.
    const ui::Rect before = app.VisibleFrame(*mini);
    app.Drag({before.midX(), before.midY()}, {250, 250}, 20);
    app.Advance(1.0);
    const ui::Rect moved = app.VisibleFrame(*mini);
    app.Screenshot("mini-player-moved");
    EXPECT_LT(moved.maxX(), app.Root().bounds().width() / 2) << "left";
    EXPECT_LT(moved.maxY(), app.Root().bounds().height() / 2 + 100) << "top";
    for (auto* bar : app.Views<ui::NavigationBar>()) {
        if (app.IsOnScreen(*bar)) {
            EXPECT_FALSE(Overlap(moved, app.VisibleFrame(*bar)));
        }
    }

    // In a narrow window, back at the sections, the mini player still keeps clear of the tab bar.
    backToTheSections();
    ASSERT_TRUE(app.WaitUntil([&] { return app.OnScreen<ui::TabBar>() != nullptr; }));
    SDL_SetWindowSize(app.SdlWindow(), 520, 800);
    ASSERT_TRUE(app.WaitUntil([&] { return app.Root().bounds().width() == 520; }));
    app.Drag({app.VisibleFrame(*mini).midX(), app.VisibleFrame(*mini).midY()}, {500, 780}, 20);
    app.Advance(1.0);
    tabs = app.OnScreen<ui::TabBar>();
    ASSERT_NE(tabs, nullptr);
    app.Screenshot("narrow");
    // The films' posters at that width.
    ASSERT_TRUE(app.ClickText("2 films"));
    ASSERT_TRUE(app.WaitUntil([&] {
        return app.OnScreen<channels::VodChannelCollectionViewCell>() && AllPicturesShown(app);
    })) << ::testing::PrintToString(PicturesMissing(app));
    app.Advance(1.0);
    app.Screenshot("narrow-films");
    EXPECT_FALSE(Overlap(app.VisibleFrame(*mini), app.VisibleFrame(*tabs)));
    EXPECT_TRUE(app.IsOnScreen(*mini));
}

} // namespace
} // namespace tavlo
