// Playing as a user meets it: a tap on a live channel plays it full screen (its colour bars in
// the video rectangle), the zapping panel slides in from the leading edge and switches the
// channel, closing the full-screen player keeps the channel playing in the mini player, the
// desktop's media controls pause, resume and zap it and name what plays, and a channel the list
// opens then plays in the mini player.

#include "AppDriver.h"
#include "DemoChannelColours.h"
#include "app/channels/player/TavloFullscreenPlayerView.h"
#include "app/channels/player/TavloFullscreenPlayerViewController.h"
#include "app/channels/player/TavloMiniPlayerView.h"
#include "app/channels/player/TavloPlayerInfoView.h"
#include "app/channels/player/TavloZappingAnchorView.h"
#include "app/channels/player/TavloZappingView.h"
#include "core/models/ChannelModelFields.h"
#include "player/AppBasicPlayerViewModel.h"
#include "player/AppPlayerViewModel.h"
#include "player/MprisService.h"
#include "player/PlayerEngine.h"
#include "player/tests/MprisClient.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerVideoView.h"
#include "testing/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace tavlo {
namespace {

using PlayerScreen = channels::TavloFullscreenPlayerViewController<player::AppPlayerViewModel>;
using flow::ExpectColourBars;
using flow::kNewsBars;
using flow::kSportBars;

// The name of the entry the player's view model plays now.
std::string Playing(const player::AppPlayerViewModel& player)
{
    const auto& request = player.CurrentRequest();
    if (!request || !request->Record)
        return {};
    return models::Name(*request->Record).value_or("");
}

// Steps the application until a call of the desktop's has its answer.
std::string AnswerTo(flow::AppDriver& app, std::future<std::string> call)
{
    if (!app.WaitUntil(
            [&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
        return "no answer";
    return call.get();
}

TEST(PlayerFlowTest, ALiveChannelPlaysZapsGoesOnInTheMiniPlayerAndAnswersMediaKeys)
{
    // The desktop's side of the bus, so that no test reaches the desktop it runs on.
    tavlo::testing::PrivateSessionBus bus;
    flow::AppDriverOptions options;
    if (!bus.Address().empty())
        options.sessionBus = bus.Address();
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    auto engine = app.Resolve<player::PlayerEngine>();
    auto video = app.Resolve<player::PlayerVideoView>();

    // The live section "News" lists its channel; a tap on it opens the full-screen player on it.
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("News") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.ClickText("News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo News") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.ClickText("Tavlo News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.Controller<PlayerScreen>() != nullptr; }))
        << app.DescribeTree();
    auto* screen = app.Controller<PlayerScreen>();
    auto player = screen->ViewModel();
    ASSERT_TRUE(app.WaitUntil([&] { return video->HasPicture() && app.IsOnScreen(*video); }));
    EXPECT_EQ(Playing(*player), "Tavlo News");
    ASSERT_TRUE(engine->CurrentSource());
    EXPECT_NE(engine->CurrentSource()->find("news.ts"), std::string::npos);
    app.Advance(0.5);
    ExpectColourBars(app.Screenshot("full-screen"), app.VisibleFrame(*video), kNewsBars);

    // The window is wider than tall: the closed panel's handle sits 20 points inside.
    auto& playerView = *screen->PlayerView();
    auto& anchor = playerView.ZappingAnchorView();
    EXPECT_EQ(playerView.ZappingAnchorOffsetConstraint().constant(), 94);
    app.MoveMouse({600, 400});
    ASSERT_TRUE(app.WaitUntil([&] { return app.IsOnScreen(anchor); }));
    EXPECT_NEAR(app.VisibleFrame(anchor).minX(), 20, 1);

    // The handle opens the zapping panel with the live channels.
    app.Click(anchor);
    ASSERT_TRUE(app.WaitUntil([&] { return playerView.IsZappingVisible(); }));
    auto& panel = playerView.ZappingView();
    ASSERT_TRUE(app.WaitUntil([&] { return panel.Items().Count() == 3; }))
        << panel.Items().Count() << " channels listed";
    app.Advance(0.5);
    EXPECT_NEAR(app.VisibleFrame(panel).minX(), 12, 1);
    const auto zapping = app.Screenshot("zapping");
    auto* sport = app.ViewShowing("Tavlo Sport");
    ASSERT_NE(sport, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_TRUE(sport->isDescendantOf(&panel));
    std::vector<std::string> zappingOrder;
    for (const auto& item : panel.Items())
        zappingOrder.push_back(item && item->Model() ? models::Name(*item->Model()).value_or("")
                                                     : "");
    EXPECT_GT(zapping.LightPixelsIn(app.VisibleFrame(*sport), 120), 15u) << "the row is drawn";

    // Choosing another channel plays it; the panel stays open.
    app.Click(*sport);
    ASSERT_TRUE(app.WaitUntil([&] {
        return engine->CurrentSource() &&
               engine->CurrentSource()->find("sport.ts") != std::string::npos;
    }));
    ASSERT_TRUE(app.WaitUntil([&] { return Playing(*player) == "Tavlo Sport"; }));
    ASSERT_TRUE(app.WaitUntil([&] { return video->HasPicture() && engine->IsPlaying(); }));
    EXPECT_TRUE(playerView.IsZappingVisible());
    app.Advance(0.5);
    ExpectColourBars(app.Screenshot("zapped"), app.VisibleFrame(*video), kSportBars);
    // The information band tells what is on now on the sport channel, from the demo's guide.
    auto& band = playerView.InfoView();
    ASSERT_TRUE(app.WaitUntil([&] { return !band.SubtitleLabel().text().empty(); }, 120));
    EXPECT_NE(band.DescriptionLabel().text().find("on Tavlo Sport"), std::string::npos)
        << band.DescriptionLabel().text();

    // With the panel open, moving the mouse brings the handle back beside it.
    ASSERT_TRUE(app.WaitUntil([&] { return !app.IsOnScreen(anchor) && !playerView.IsBusy(); }, 400))
        << "the controls hide a while after the last click";
    app.MoveMouse({900, 300});
    ASSERT_TRUE(app.WaitUntil([&] { return app.IsOnScreen(anchor); }, 60))
        << app.Screenshot("no-handle").Path();
    EXPECT_NEAR(app.VisibleFrame(anchor).minX(), app.VisibleFrame(panel).maxX() + 50, 1);

    // A drag towards the leading edge closes the panel again.
    app.Drag({800, 450}, {300, 450});
    ASSERT_TRUE(app.WaitUntil([&] { return !playerView.IsZappingVisible(); }, 300))
        << app.Screenshot("panel-open").Path();

    // Closing the full-screen player goes on in the mini player, still playing. A click on the
    // video brings the controls with the close button.
    app.Click(ui::Point{700, 450});
    auto* actions = app.OnScreen<player::PlayerActionView>();
    ASSERT_TRUE(app.WaitUntil(
        [&] {
            actions = app.OnScreen<player::PlayerActionView>();
            return actions && app.IsOnScreen(actions->LeftButton());
        },
        300))
        << app.Screenshot("no-close-button").Path();
    app.Click(actions->LeftButton());
    ASSERT_TRUE(app.WaitUntil([&] { return app.Controller<PlayerScreen>() == nullptr; }, 300))
        << app.Screenshot("not-closed").Path();
    auto* mini = app.OnScreen<channels::TavloMiniPlayerView>();
    ASSERT_NE(mini, nullptr) << app.DescribeTree();
    EXPECT_EQ(mini->tag(), player::MiniPlayerView::MiniPlayerTag);
    ASSERT_TRUE(app.WaitUntil([&] { return video->isDescendantOf(mini) && engine->IsPlaying(); }));
    const auto before = video->FramesPresented();
    ASSERT_TRUE(app.WaitUntil([&] { return video->FramesPresented() > before + 10; }))
        << "the picture goes on changing";
    app.Advance(0.5);
    const auto inCorner = app.Screenshot("mini-player");
    const auto frame = app.VisibleFrame(*mini);
    EXPECT_GT(frame.minX(), inCorner.Size().width / 2) << "bottom right";
    EXPECT_GT(frame.minY(), inCorner.Size().height / 2);
    ExpectColourBars(inCorner, app.VisibleFrame(*video), kSportBars);
    EXPECT_NE(app.ViewShowing("Tavlo News"), nullptr) << "the channel list shows again beside it";

    // Media keys and the desktop's media widget reach the same player over the session bus: it
    // names the channel zapped to, pauses and resumes it, and refuses a call it cannot read.
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed or did not start, so no session bus";
    const player::testing::MprisClient desktop(bus.Address(), player::MprisService::kBusName);
    EXPECT_EQ(desktop.Title(), "Tavlo Sport");
    EXPECT_EQ(desktop.Status(), "Playing");
    EXPECT_EQ(AnswerTo(app, desktop.Call("PlayPause")), "");
    ASSERT_TRUE(app.WaitUntil([&] { return !engine->IsPlaying() && engine->IsPaused(); }));
    ASSERT_TRUE(app.WaitUntil([&] { return desktop.Status() == "Paused"; }));
    EXPECT_EQ(AnswerTo(app, desktop.Call("PlayPause", "not an argument")),
              "org.freedesktop.DBus.Error.InvalidArgs");
    app.Steps(10);
    EXPECT_TRUE(engine->IsPaused()) << "a call it cannot read changes nothing";
    EXPECT_EQ(AnswerTo(app, desktop.Call("PlayPause")), "");
    ASSERT_TRUE(
        app.WaitUntil([&] { return engine->IsPlaying() && desktop.Status() == "Playing"; }));

    // Next and previous zap through the panel's list: to a neighbour of the sport channel (the
    // one after it, or before it when it is last) and back.
    const auto at = std::find(zappingOrder.begin(), zappingOrder.end(), "Tavlo Sport");
    ASSERT_NE(at, zappingOrder.end()) << ::testing::PrintToString(zappingOrder);
    const bool last = at + 1 == zappingOrder.end();
    const auto neighbour = last ? *(at - 1) : *(at + 1);
    EXPECT_EQ(AnswerTo(app, desktop.Call(last ? "Previous" : "Next")), "");
    ASSERT_TRUE(app.WaitUntil([&] { return Playing(*player) == neighbour; }))
        << Playing(*player) << " plays, not " << neighbour;
    ASSERT_TRUE(app.WaitUntil([&] { return desktop.Title() == neighbour; }));
    EXPECT_EQ(AnswerTo(app, desktop.Call(last ? "Next" : "Previous")), "");
    ASSERT_TRUE(app.WaitUntil([&] { return Playing(*player) == "Tavlo Sport"; }));
    ASSERT_TRUE(app.WaitUntil([&] {
        return engine->IsPlaying() && engine->CurrentSource() &&
               engine->CurrentSource()->find("sport.ts") != std::string::npos;
    }));
    EXPECT_EQ(desktop.Title(), "Tavlo Sport");

    // While the mini player is on screen, a tap on a channel of the list plays it there, through
    // the small player; the full player (and the desktop) follow what plays.
    ASSERT_TRUE(app.ClickText("Tavlo News"));
    ASSERT_TRUE(app.WaitUntil([&] {
        return engine->CurrentSource() &&
               engine->CurrentSource()->find("news.ts") != std::string::npos;
    }));
    ASSERT_TRUE(app.WaitUntil([&] { return Playing(*player) == "Tavlo News"; }));
    EXPECT_EQ(app.Controller<PlayerScreen>(), nullptr) << "the full-screen player stays closed";
    mini = app.OnScreen<channels::TavloMiniPlayerView>();
    ASSERT_NE(mini, nullptr) << app.DescribeTree();
    EXPECT_NE(std::dynamic_pointer_cast<player::AppBasicPlayerViewModel>(mini->ViewModel), nullptr);
    ASSERT_TRUE(app.WaitUntil([&] { return video->isDescendantOf(mini) && engine->IsPlaying(); }));
    ASSERT_TRUE(app.WaitUntil([&] { return desktop.Title() == "Tavlo News"; }));
    const auto beforeNews = video->FramesPresented();
    ASSERT_TRUE(app.WaitUntil([&] { return video->FramesPresented() > beforeNews + 10; }))
        << "the news clip's pictures arrive";
    app.Advance(0.5);
    const auto newsInCorner = app.Screenshot("mini-player-news");
    ExpectColourBars(newsInCorner, app.VisibleFrame(*video), kNewsBars);
    EXPECT_LT(flow::ColourBarsIn(newsInCorner, app.VisibleFrame(*video), kSportBars),
              kSportBars.size())
        << "the sport channel's picture is gone from " << newsInCorner.Path();
}

} // namespace
} // namespace tavlo
