// Measures, in one run on one machine, the cost of putting 1080p video on screen:
//  1. process CPU seconds per second of a 30-second 1080p25 H.264 clip decoded into our memory
//     buffers and handed to the main thread without drawing (the floor);
//  2. the same clip played in the full-screen player view of a 1920x1080 host window with the
//     controls hidden, every picture drawn by the renderer and presented by the window;
//  3. the ratio of the two, the pictures that never reached the screen over the 30 seconds, and
//     the window's CPU per drawn picture above the floor.
// The window uses SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise (x11 under
// xvfb-run measures a real X server's copy as well).
#include "bench/player/PlayerBenchSupport.h"
#include "platform/async/MainThread.h"
#include "platform/host/HostWindow.h"
#include "player/PlayerEngine.h"
#include "player/VideoFrameOutput.h"
#include "player/views/FullscreenPlayerView.h"
#include "player/views/PlayerVideoView.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

using namespace tavlo;
using Clock = std::chrono::steady_clock;
using bench::CountingSink;
using bench::ProcessCpuSeconds;

namespace {

constexpr double kClipSeconds = 30.0;
constexpr int kFramesPerSecond = 25;

class Options : public player::IEngineOptionsProvider {
public:
    std::vector<std::string> GetEngineOptions() override
    {
        return {"--aout=dummy", "--no-xlib", "--quiet", "--no-lua"};
    }
};

bool MakeClip(const std::filesystem::path& path)
{
    const std::string seconds = std::to_string(kClipSeconds);
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                "testsrc2=size=1920x1080:rate=" +
                                std::to_string(kFramesPerSecond) + ":duration=" + seconds +
                                " -f lavfi -i sine=duration=" + seconds +
                                " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a mp2 '" +
                                path.string() + "'";
    return std::system(command.c_str()) == 0;
}

player::PlaybackSettings Settings()
{
    player::PlaybackSettings settings;
    settings.HardwareDecoding = false;
    return settings;
}

// CPU seconds per media second with pictures handed to the main thread and dropped there.
double CpuIntoMemory(const std::string& address, std::size_t& frames)
{
    auto sink = std::make_shared<CountingSink>();
    auto output = std::make_shared<player::VideoFrameOutput>(sink);
    auto engine = std::make_shared<player::PlayerEngine>(std::make_shared<Options>(), output,
                                                         nullptr, nullptr, Settings());
    bool ended = false;
    auto subscription = engine->PlaybackEnded.Subscribe([&] { ended = true; });
    const double before = ProcessCpuSeconds();
    engine->Play(address);
    const auto deadline = Clock::now() + std::chrono::seconds(int(kClipSeconds * 3));
    while (!ended && Clock::now() < deadline)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(5));
    const double used = ProcessCpuSeconds() - before;
    frames = sink->Frames;
    return used / kClipSeconds;
}

struct WindowRun {
    double cpuPerSecond = 0;
    std::uint64_t presented = 0;
    std::uint64_t skipped = 0;
    std::size_t windowFrames = 0;
};

// The same in the full-screen player of a real host window, controls hidden.
WindowRun CpuInWindow(const std::string& address)
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    host::HostOptions options;
    options.width = 1920;
    options.height = 1080;
    options.highDpi = false;
    host::HostWindow window(options);

    auto video = std::make_shared<player::PlayerVideoView>();
    auto output = std::make_shared<player::VideoFrameOutput>(video);
    auto engine = std::make_shared<player::PlayerEngine>(std::make_shared<Options>(), output,
                                                         nullptr, nullptr, Settings());
    video->SetEngine(engine);
    player::PlayerViewServices services;
    services.Engine = engine;
    services.VideoView = video;
    auto view = player::BasePlayerView::Make<player::FullscreenPlayerView>(services);
    view->setFrame(window.root().bounds());
    window.root().addSubview(view);
    view->LayoutForLandscape();
    view->HideControls(false);
    // Only the picture's shape is measured here: the same aspect as the clip.
    engine->SetAspectRatio("16:9");
    window.runOnce(std::chrono::milliseconds(0));

    bool ended = false;
    auto subscription = engine->PlaybackEnded.Subscribe([&] { ended = true; });
    const auto framesBefore = window.framesPresented();
    const double before = ProcessCpuSeconds();
    engine->Play(address);
    const auto deadline = Clock::now() + std::chrono::seconds(int(kClipSeconds * 3));
    while (!ended && Clock::now() < deadline)
        window.runOnce(std::chrono::milliseconds(50));
    WindowRun run;
    run.cpuPerSecond = (ProcessCpuSeconds() - before) / kClipSeconds;
    run.presented = video->FramesPresented();
    run.skipped = video->FramesSkipped();
    run.windowFrames = window.framesPresented() - framesBefore;
    engine->Stop();
    return run;
}

} // namespace

int main()
{
    const auto folder = std::filesystem::temp_directory_path() / "tavlo-bench-player-window";
    std::filesystem::create_directories(folder);
    const auto clip = folder / "full.mkv";
    if (!MakeClip(clip)) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    const std::string address = "file://" + clip.string();
    std::size_t memoryFrames = 0;
    const double floor = CpuIntoMemory(address, memoryFrames);
    const WindowRun window = CpuInWindow(address);
    const auto expected = std::uint64_t(kClipSeconds * kFramesPerSecond);
    std::printf("1080p25 H.264, %.0f s, CPU seconds per media second: into memory %.3f "
                "(%zu pictures handed over), in the window %.3f, ratio %.2f\n",
                kClipSeconds, floor, memoryFrames, window.cpuPerSecond,
                window.cpuPerSecond / floor);
    std::printf("window: %llu of %llu pictures drawn, %llu replaced by newer ones before the main "
                "thread took them, %llu not shown at all, %zu window updates\n",
                (unsigned long long)window.presented, (unsigned long long)expected,
                (unsigned long long)window.skipped,
                (unsigned long long)(expected > window.presented ? expected - window.presented : 0),
                window.windowFrames);
    // On a busy machine the decoder drops late pictures and the window draws fewer than 750,
    // which lowers its CPU; the cost per drawn picture does not depend on how many were drawn.
    if (window.presented > 0)
        std::printf("window: %.2f ms of CPU per drawn picture above decoding into memory\n",
                    (window.cpuPerSecond - floor) * kClipSeconds * 1000.0 /
                        double(window.presented));
    std::filesystem::remove_all(folder);
    return 0;
}
