// The second screen: started with --second-screen, Tavlo opens a second window beside its own; a
// channel played full screen shows its picture there, and when the user closes that window the
// picture comes back into the player on the main window.

#include "AppDriver.h"
#include "DemoChannelColours.h"
#include "app/channels/player/TavloFullscreenPlayerViewController.h"
#include "platform/host/HostWindow.h"
#include "player/AppPlayerViewModel.h"
#include "player/views/PlayerVideoView.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

using PlayerScreen = channels::TavloFullscreenPlayerViewController<player::AppPlayerViewModel>;

TEST(ExternalDisplayFlowTest, ThePlayingVideoMovesToTheSecondScreenAndBackWhenItCloses)
{
    flow::AppDriverOptions options;
    options.secondScreen = true;
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    host::HostWindow* second = app.Application().SecondWindow();
    ASSERT_NE(second, nullptr) << "the second window opens at start";
    ASSERT_NE(second->windowId(), app.Application().Window().windowId());
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());

    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("News") != nullptr; }));
    ASSERT_TRUE(app.ClickText("News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo News") != nullptr; }));
    ASSERT_TRUE(app.ClickText("Tavlo News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.Controller<PlayerScreen>() != nullptr; }))
        << app.DescribeTree();
    auto video = app.Resolve<player::PlayerVideoView>();
    ASSERT_TRUE(app.WaitUntil([&] {
        return video->HasPicture() && video->isDescendantOf(&second->root());
    })) << "the picture plays on the second screen";
    app.Advance(0.5);
    flow::ExpectColourBars(app.Screenshot(*second, "second-screen"), second->root().bounds(),
                           flow::kNewsBars);
    auto& playerView = *app.Controller<PlayerScreen>()->PlayerView();
    EXPECT_EQ(flow::ColourBarsIn(app.Screenshot("main-window"), app.VisibleFrame(playerView),
                                 flow::kNewsBars),
              0u)
        << "the main window's player shows no picture meanwhile";

    // The user closes the second window: the picture comes back into the player.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = second->windowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    ASSERT_TRUE(app.WaitUntil([&] { return app.Application().SecondWindow() == nullptr; }, 30));
    ASSERT_TRUE(video->isDescendantOf(&playerView));
    const auto before = video->FramesPresented();
    ASSERT_TRUE(app.WaitUntil([&] { return video->FramesPresented() > before + 5; }))
        << "the picture goes on changing";
    app.Advance(0.5);
    flow::ExpectColourBars(app.Screenshot("back-in-the-main-window"), app.VisibleFrame(*video),
                           flow::kNewsBars);
}

} // namespace
} // namespace tavlo
