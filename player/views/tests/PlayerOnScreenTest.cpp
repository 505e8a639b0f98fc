#include "platform/host/HostWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "player/PlayerEngineAdapter.h"
#include "player/PlayerViewModel.h"
#include "player/views/FullscreenPlayerViewController.h"
#include "player/views/MiniPlayerView.h"
#include "player/views/PlayerControlView.h"
#include "player/views/tests/PlayerViewsTestSupport.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tavlo::player {
namespace {

using testing::PlayerParts;

// SDL's offscreen driver unless TAVLO_HOST_TEST_DRIVER names another (x11 under xvfb-run).
host::HostOptions WindowOptions()
{
    const char* driver = std::getenv("TAVLO_HOST_TEST_DRIVER");
    setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
    host::HostOptions options;
    options.title = "player test";
    options.width = 640;
    options.height = 480;
    options.highDpi = false;
    return options;
}

class PlayerOnScreen : public ::testing::Test {
protected:
    // Runs the window's loop until `done` holds; the hang guard only bounds a broken build.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + tavlo::testing::kHangGuard;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            host.runOnce(std::chrono::milliseconds(20));
        }
        return true;
    }

    bool RunUntilFrames(std::uint64_t count)
    {
        const auto target = parts.VideoView->FramesPresented() + count;
        return RunUntil([&] { return parts.VideoView->FramesPresented() >= target; });
    }

    std::shared_ptr<ui::Image> Screenshot()
    {
        host.runOnce(std::chrono::milliseconds(0));
        const auto path = (folder.Path() / "shot.png").string();
        host.writeScreenshot(path);
        return ui::Image::fromFile(path);
    }

    // Where the picture is on screen, in window points.
    ui::Rect PictureRect() const
    {
        const auto placement = parts.VideoView->CurrentPlacement();
        const ui::Rect onScreen = parts.VideoView->frameInRoot();
        return {onScreen.minX() + placement.destination.minX(),
                onScreen.minY() + placement.destination.minY(), placement.destination.width(),
                placement.destination.height()};
    }

    // Every bar's colour sits where the bar is, within what the video coding changes.
    void ExpectBars(const ui::Image& shot, ui::Rect picture)
    {
        for (int bar = 0; bar < 7; ++bar) {
            const int x = int(picture.minX() + picture.width() * (bar + 0.5) / 7);
            const int y = int(picture.minY() + picture.height() * 0.3);
            const std::uint32_t got = shot.pixel(x, y);
            const std::uint32_t want = testing::kBarColours[bar];
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(int((got >> shift) & 0xff), int((want >> shift) & 0xff), 40)
                    << "bar " << bar << " at " << x << "," << y << std::hex << ": 0x" << got;
        }
    }

    // The moving square's band.
    std::vector<std::uint32_t> BottomBand(const ui::Image& shot, ui::Rect picture)
    {
        std::vector<std::uint32_t> pixels;
        const int y = int(picture.minY() + picture.height() * (216.0 / 240));
        for (int x = int(picture.minX()); x < int(picture.maxX()); ++x)
            pixels.push_back(shot.pixel(x, y));
        return pixels;
    }

    void Tap(ui::View& target)
    {
        const ui::Rect frame = target.frameInRoot();
        const double now = ui::RunLoop::main().now();
        host.root().sendTouch(1, ui::TouchPhase::Began, {frame.midX(), frame.midY()}, now);
        host.root().sendTouch(1, ui::TouchPhase::Ended, {frame.midX(), frame.midY()}, now);
    }

    PlayerParts parts;
    host::HostWindow host{WindowOptions()};
    tavlo::testing::TempDir folder;
};

TEST_F(PlayerOnScreen, PlaysFullScreenPausesFromTheBarAndKeepsPlayingInTheMiniPlayer)
{
    ui::WindowRootHost rootHost(host.root(), ui::UserInterfaceIdiom::Pad);
    auto viewModel = std::make_shared<PlayerViewModel>(
        std::make_shared<PlayerEngineAdapter>(parts.Engine), nullptr, nullptr);
    auto controller = std::make_shared<FullscreenPlayerViewController<PlayerViewModel>>(
        viewModel, parts.Services());
    rootHost.setRootViewController(controller);
    viewModel->Play(testing::FileUri(testing::ColourBarsClip()));

    // A second of pictures on screen.
    ASSERT_TRUE(RunUntilFrames(25));
    ASSERT_EQ(parts.VideoView->superview(), controller->PlayerView().get());
    const ui::Rect picture = PictureRect();
    EXPECT_EQ(picture, (ui::Rect{0, 60, 640, 360})) << "the engine starts at 16:9";
    auto playing = Screenshot();
    ExpectBars(*playing, picture);

    // Pausing from the control bar stops the picture.
    Tap(controller->PlayerView()->ControlBar().PlayPauseButton());
    ASSERT_TRUE(RunUntil([&] { return !parts.Engine->IsPlaying(); }));
    ASSERT_TRUE(RunUntil([&] { return !controller->PlayerView()->ControlBar().IsPlaying(); }));
    // A picture decoded before the pause may still arrive; the paused picture is the one on
    // screen once those are shown.
    for (int turn = 0; turn < 10; ++turn)
        host.runOnce(std::chrono::milliseconds(40));
    // libVLC shows the paused picture again now and then, so a second's worth of those
    // redisplays is what is waited for; the square must not have moved meanwhile.
    const auto paused = BottomBand(*Screenshot(), picture);
    const auto frames = parts.VideoView->FramesPresented();
    for (int turn = 0; turn < 25; ++turn)
        host.runOnce(std::chrono::milliseconds(40));
    EXPECT_TRUE(parts.Engine->IsPaused());
    EXPECT_EQ(BottomBand(*Screenshot(), picture), paused)
        << parts.VideoView->FramesPresented() - frames << " pictures while paused";

    // Playing again moves the square.
    Tap(controller->PlayerView()->ControlBar().PlayPauseButton());
    ASSERT_TRUE(RunUntilFrames(10));
    EXPECT_NE(BottomBand(*Screenshot(), picture), paused);

    // The mini player takes the video over and playback goes on.
    auto mini = BasePlayerView::Make<MiniPlayerView>(parts.Services());
    mini->setFrame({0, 0, 240, 180});
    host.root().addSubview(mini);
    mini->SnapToCorner(8, false);
    ASSERT_EQ(parts.VideoView->superview(), mini.get());
    ASSERT_TRUE(RunUntilFrames(25));
    EXPECT_TRUE(parts.Engine->IsPlaying());
    host.root().layoutIfNeeded();
    EXPECT_EQ(mini->frame(), (ui::Rect{640 - 16 - 240, 480 - 16 - 180, 240, 180}));
    EXPECT_EQ(PictureRect(), (ui::Rect{384, 284 + 22.5, 240, 135}));
    ExpectBars(*Screenshot(), PictureRect());
}

} // namespace
} // namespace tavlo::player
