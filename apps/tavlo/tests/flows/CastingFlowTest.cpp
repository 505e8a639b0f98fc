// Casting as a user meets it: a live channel plays full screen with its live mark and no cast
// button while no renderer is known; a renderer found on the network brings the cast button,
// the cast picker hands playback to it and the casting overlay names it over the video; "This
// device" in the picker takes playback back, and the button goes when the renderer does.
//
// A test network has no cast receivers, so a small discovery of the test's own stands in for
// libVLC's and announces one from a thread of its own, as libVLC's discovery thread does.

#include "AppDriver.h"
#include "DemoChannelColours.h"
#include "app/channels/player/TavloFullscreenPlayerView.h"
#include "app/channels/player/TavloFullscreenPlayerViewController.h"
#include "platform/di/ServiceCollection.h"
#include "player/AppPlayerViewModel.h"
#include "player/CastingService.h"
#include "player/IRendererDiscovery.h"
#include "player/PlayerEngine.h"
#include "player/RendererItem.h"
#include "player/views/CastingOverlayingView.h"
#include "player/views/PickerPanelView.h"
#include "player/views/PlayerControlView.h"
#include "player/views/PlayerVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <thread>

namespace tavlo {
namespace {

using CastingPlayerScreen =
    channels::TavloFullscreenPlayerViewController<player::AppPlayerViewModel>;

// Offers the discoverer the application asks for and announces the renderers the test names.
class FakeRendererNetwork : public player::IRendererDiscovery {
public:
    std::vector<player::RendererDiscovererDescription>
    ListDiscoverers(player::PlayerEngine&) override
    {
        return {{player::CastingService::kCastDiscovererNameA, "Test network"}};
    }
    bool Start(player::PlayerEngine&, const std::string&, Handlers handlers) override
    {
        std::lock_guard lock(mutex_);
        handlers_ = std::move(handlers);
        return true;
    }
    void Stop() override
    {
        std::lock_guard lock(mutex_);
        handlers_ = {};
    }
    bool Started()
    {
        std::lock_guard lock(mutex_);
        return bool(handlers_.ItemAdded);
    }
    void Announce(std::shared_ptr<player::RendererItem> item) { Call(&Handlers::ItemAdded, item); }
    void Withdraw(std::shared_ptr<player::RendererItem> item)
    {
        Call(&Handlers::ItemDeleted, item);
    }

private:
    using Handler = std::function<void(std::shared_ptr<player::RendererItem>)>;
    void Call(Handler Handlers::*which, std::shared_ptr<player::RendererItem> item)
    {
        std::thread([&, item] {
            std::lock_guard lock(mutex_);
            if (handlers_.*which)
                (handlers_.*which)(item);
        }).join();
    }

    std::mutex mutex_;
    Handlers handlers_;
};

// Points of `area` (sampled every half point) clearly redder than they are green or blue.
std::size_t RedPixelsIn(const flow::ScreenImage& image, ui::Rect area)
{
    std::size_t red = 0;
    for (double y = area.minY(); y < area.maxY(); y += 0.5)
        for (double x = area.minX(); x < area.maxX(); x += 0.5) {
            const auto pixel = image.PixelAt({x, y});
            const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff),
                      b = int(pixel & 0xff);
            if (r > std::max(g, b) + 80)
                ++red;
        }
    return red;
}

TEST(CastingFlowTest, AFoundRendererTakesTheLiveChannelAndThisDeviceTakesItBack)
{
    auto network = std::make_shared<FakeRendererNetwork>();
    flow::AppDriverOptions options;
    options.extraServices = [network](di::ServiceCollection& services) {
        services.AddInstance<player::IRendererDiscovery>(network);
    };
    flow::AppDriver app(options);
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("News") != nullptr; }));
    ASSERT_TRUE(app.ClickText("News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Tavlo News") != nullptr; }));
    ASSERT_TRUE(app.ClickText("Tavlo News"));
    ASSERT_TRUE(app.WaitUntil([&] { return app.Controller<CastingPlayerScreen>() != nullptr; }))
        << app.DescribeTree();
    auto& playerView = *app.Controller<CastingPlayerScreen>()->PlayerView();
    auto engine = app.Resolve<player::PlayerEngine>();
    auto video = app.Resolve<player::PlayerVideoView>();
    ASSERT_TRUE(app.WaitUntil([&] { return video->HasPicture() && engine->IsPlaying(); }));
    app.Advance(1.0); // the screen's presentation ends
    ASSERT_TRUE(network->Started()) << "the player's views start discovery";
    auto& bar = playerView.ControlBar();
    // Moving the mouse shows the controls, once no fade is under way.
    auto showControls = [&] {
        for (int attempt = 0; attempt < 10; ++attempt) {
            app.MoveMouse({640.0 + 10 * attempt, 300});
            if (app.WaitUntil([&] { return app.IsOnScreen(bar); }, 30)) {
                app.Advance(0.4);
                return true;
            }
        }
        return false;
    };

    // A live channel: the live mark where the elapsed time would be, no seeking, and no cast
    // button while the network has no renderer.
    ASSERT_TRUE(showControls());
    auto* mark = app.ViewShowing(player::FullscreenPlayerView::kLiveMark);
    ASSERT_NE(mark, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_TRUE(mark->isDescendantOf(&bar));
    EXPECT_FALSE(bar.SeekForwardButton().isEnabled());
    EXPECT_FALSE(bar.SeekBackwardButton().isEnabled());
    EXPECT_FALSE(app.IsOnScreen(bar.CastButton()));
    const auto live = app.Screenshot("live");
    EXPECT_GT(RedPixelsIn(live, app.VisibleFrame(*mark)), 20u)
        << "the mark is drawn in red: " << live.Path();

    // A renderer turns up: the cast button shows, and opens the picker.
    const auto tv =
        std::make_shared<player::RendererItem>("Living Room TV", "chromecast", true, true);
    network->Announce(tv);
    ASSERT_TRUE(showControls());
    ASSERT_TRUE(app.WaitUntil([&] { return app.IsOnScreen(bar.CastButton()); }, 120))
        << app.Screenshot("no-cast-button").Path();
    app.Advance(0.5);
    const auto withButton = app.Screenshot("cast-button");
    EXPECT_GT(withButton.LightPixelsIn(app.VisibleFrame(bar.CastButton()), 120), 10u)
        << "the cast icon is drawn";
    app.Click(bar.CastButton());
    auto& picker = playerView.CastPanel();
    ASSERT_TRUE(app.WaitUntil([&] { return app.IsOnScreen(picker); }, 60));
    app.Advance(0.5);
    const std::string here = player::ChromecastDiscovererView::kThisDeviceName;
    EXPECT_EQ(picker.RowNames(), (std::vector<std::string>{here, "Living Room TV"}));
    EXPECT_EQ(picker.CheckedRows(), std::vector<int>{0}) << "playing here";
    auto* tvRow = app.ViewShowing("Living Room TV");
    ASSERT_NE(tvRow, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_TRUE(tvRow->isDescendantOf(&picker));
    const auto pickerShot = app.Screenshot("cast-picker");
    EXPECT_GT(pickerShot.LightPixelsIn(app.VisibleFrame(*tvRow), 160), 15u);

    // Choosing it hands playback to the renderer; the overlay covers the video and names it.
    app.Click(*tvRow);
    auto casting = app.Resolve<player::CastingService>();
    ASSERT_TRUE(app.WaitUntil([&] { return casting->IsCasting(); }, 60));
    EXPECT_EQ(engine->CurrentRenderer(), tv);
    auto& overlay = playerView.CastingOverlay();
    ASSERT_TRUE(app.WaitUntil([&] { return overlay.alpha() == 1.0; }, 180));
    EXPECT_TRUE(app.WaitUntil([&] { return !app.IsOnScreen(picker); }, 60))
        << "choosing closes the picker";
    app.Advance(1.2); // the overlay fades in over a second
    auto* status = app.ViewShowing("Playing on \u201cLiving Room TV\u201d");
    ASSERT_NE(status, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_NE(app.ViewShowing(player::CastingOverlayingView::kTitle), nullptr);
    EXPECT_LT(app.VisibleFrame(*status).height(), 25) << "the name fits on one line";
    const auto castShot = app.Screenshot("casting");
    {
        std::ofstream("/tmp/hcast/tree.txt") << app.DescribeTree();
    }
    const auto videoFrame = app.VisibleFrame(*video);
    EXPECT_EQ(flow::ColourBarsIn(castShot, videoFrame, flow::kNewsBars), 0u)
        << "the overlay hides the picture: " << castShot.Path();
    EXPECT_GT(castShot.ContrastingPixelsIn(app.VisibleFrame(*status), 60), 15u);

    // "This device" takes playback back: the overlay goes and the picture shows again.
    ASSERT_TRUE(showControls());
    app.Click(bar.CastButton());
    ASSERT_TRUE(app.WaitUntil([&] { return app.IsOnScreen(picker); }, 60));
    app.Advance(0.5);
    EXPECT_EQ(picker.CheckedRows(), std::vector<int>{1}) << "the renderer carries the mark";
    auto* hereRow = app.ViewShowing(here);
    ASSERT_NE(hereRow, nullptr) << ::testing::PrintToString(app.TextsOnScreen());
    app.Click(*hereRow);
    ASSERT_TRUE(app.WaitUntil([&] { return !casting->IsCasting(); }, 60));
    EXPECT_EQ(engine->CurrentRenderer(), nullptr);
    ASSERT_TRUE(app.WaitUntil([&] { return overlay.alpha() == 0.0; }, 180));
    app.Advance(1.2);
    flow::ExpectColourBars(app.Screenshot("back-here"), app.VisibleFrame(*video), flow::kNewsBars);

    // The renderer leaves the network: the cast button goes with it.
    network->Withdraw(tv);
    ASSERT_TRUE(showControls());
    EXPECT_TRUE(app.WaitUntil([&] { return !app.IsOnScreen(bar.CastButton()); }, 120));
}

} // namespace
} // namespace tavlo
