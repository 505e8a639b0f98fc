#include "platform/host/HostWindow.h"
#include "platform/async/MainThread.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RunLoop.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace tavlo::host {
namespace {

// Runs on SDL's offscreen driver unless TAVLO_HOST_TEST_DRIVER names another (x11 under
// xvfb-run).
HostOptions Small()
{
    const char* driver = std::getenv("TAVLO_HOST_TEST_DRIVER");
    setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
    HostOptions o;
    o.title = "host test";
    o.width = 160;
    o.height = 120;
    o.highDpi = false;
    return o;
}

std::uint32_t ReadPixel(const ui::Image& image, int x, int y)
{
    return image.pixel(int(x * image.scale()), int(y * image.scale())) | 0xff000000u;
}

TEST(HostWindow, DrawsTheRootViewAndWritesAScreenshot)
{
    HostWindow host(Small());
    auto box = std::make_shared<ui::View>(ui::Rect{20, 20, 40, 30});
    box->setBackgroundColor(ui::Color::rgba(1, 0, 0));
    host.root().addSubview(box);
    host.runOnce(std::chrono::milliseconds(0));
    EXPECT_EQ(host.framesPresented(), 1u);

    tavlo::testing::TempDir dir;
    const std::string path = (dir.Path() / "window.png").string();
    host.writeScreenshot(path);
    auto shot = ui::Image::fromFile(path);
    EXPECT_EQ(shot->pixelWidth(), 160);
    EXPECT_EQ(ReadPixel(*shot, 30, 30), 0xffff0000u);
    EXPECT_EQ(ReadPixel(*shot, 100, 100), 0xffffffffu);

    // Nothing changed: nothing is drawn again. A real X server may still expose the window,
    // which asks for a redraw, so only the offscreen driver promises silence.
    const bool offscreen = std::string(std::getenv("SDL_VIDEODRIVER")) == "offscreen";
    host.runOnce(std::chrono::milliseconds(0));
    if (offscreen) {
        EXPECT_EQ(host.framesPresented(), 1u);
    }
    const auto before = host.framesPresented();
    box->setBackgroundColor(ui::Color::rgba(0, 0, 1));
    host.runOnce(std::chrono::milliseconds(0));
    EXPECT_GT(host.framesPresented(), before);
    host.writeScreenshot(path);
    EXPECT_EQ(ReadPixel(*ui::Image::fromFile(path), 30, 30), 0xff0000ffu);
}

TEST(HostWindow, WorkPostedFromAnotherThreadWakesTheWait)
{
    HostWindow host(Small());
    host.runOnce(std::chrono::milliseconds(0));
    std::atomic<bool> ran{false};
    std::thread poster([&] { async::MainThread::Instance().Post([&] { ran = true; }); });
    poster.join();
    // A long wait that only an event can end early; the wake must be that event.
    WakeReason reason = WakeReason::Timeout;
    for (int i = 0; i < 5 && !ran; ++i)
        reason = host.runOnce(std::chrono::seconds(20));
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(reason, WakeReason::Event);
}

TEST(HostWindow, VideoFramesAreCompositedUnderTheViews)
{
    HostWindow host(Small());
    host.root().setBackgroundColor(std::nullopt);
    auto overlay = std::make_shared<ui::View>(ui::Rect{0, 0, 160, 20});
    overlay->setBackgroundColor(ui::Color::rgba(0, 0, 1));
    host.root().addSubview(overlay);
    host.setVideoFrame(ui::Image::filled(16, 9, 0xff00ff00u), {0, 0, 160, 90});
    host.runOnce(std::chrono::milliseconds(0));
    tavlo::testing::TempDir dir;
    const std::string path = (dir.Path() / "video.png").string();
    host.writeScreenshot(path);
    auto shot = ui::Image::fromFile(path);
    EXPECT_EQ(ReadPixel(*shot, 80, 10), 0xff0000ffu);  // the view over the video
    EXPECT_EQ(ReadPixel(*shot, 80, 50), 0xff00ff00u);  // the video
    EXPECT_EQ(ReadPixel(*shot, 80, 110), 0xff000000u); // outside the video: black
}

} // namespace
} // namespace tavlo::host
