// Measures, in one run on one machine:
//  1. time from Play to the first picture handed to the frame sink, for a local file and for
//     the same file from a loopback HTTP server;
//  2. process CPU time per second of 1080p playback with pictures decoded into our memory
//     buffers, against libVLC playing the same file with its dummy video output (what a
//     command-line player with "--vout=dummy" does), and the ratio of the two.
#include "bench/player/PlayerBenchSupport.h"
#include "platform/async/MainThread.h"
#include "player/PlayerEngine.h"
#include "player/VideoFrameOutput.h"

#include <httplib.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

using namespace tavlo;
using Clock = std::chrono::steady_clock;
using bench::CountingSink;
using bench::ProcessCpuSeconds;

namespace {

constexpr double kClipSeconds = 5.0;

class Options : public player::IEngineOptionsProvider {
public:
    std::vector<std::string> GetEngineOptions() override
    {
        return {"--aout=dummy", "--no-xlib", "--quiet"};
    }
};

bool MakeClip(const std::filesystem::path& path, const char* size, double seconds)
{
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=" +
        std::string(size) + ":rate=25:duration=" + std::to_string(seconds) +
        " -f lavfi -i sine=duration=" + std::to_string(seconds) +
        " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a mp2 '" + path.string() + "'";
    return std::system(command.c_str()) == 0;
}

// Drives the main loop until `done` or the limit.
template <typename F> bool Pump(F done, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(5));
    }
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from Play to the first frame in our sink.
double TimeToFirstFrame(const std::string& address)
{
    auto sink = std::make_shared<CountingSink>();
    auto output = std::make_shared<player::VideoFrameOutput>(sink);
    player::PlayerEngine engine(std::make_shared<Options>(), output, nullptr, nullptr);
    const auto start = Clock::now();
    engine.Play(address);
    if (!Pump([&] { return sink->Frames > 0; }, std::chrono::seconds(30)))
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU seconds per second of media, with frames delivered into our buffers.
double CpuWithFramesInMemory(const std::string& address, std::size_t& frames)
{
    auto sink = std::make_shared<CountingSink>();
    auto output = std::make_shared<player::VideoFrameOutput>(sink);
    player::PlayerEngine engine(std::make_shared<Options>(), output, nullptr, nullptr);
    bool ended = false;
    auto subscription = engine.PlaybackEnded.Subscribe([&] { ended = true; });
    const double before = ProcessCpuSeconds();
    engine.Play(address);
    Pump([&] { return ended; }, std::chrono::seconds(60));
    const double used = ProcessCpuSeconds() - before;
    frames = sink->Frames;
    return used / kClipSeconds;
}

// The same with plain libVLC and its dummy video output.
double CpuWithDummyOutput(const std::filesystem::path& path)
{
    const char* arguments[] = {"--aout=dummy", "--vout=dummy", "--no-xlib", "--quiet"};
    auto* instance = libvlc_new(4, arguments);
    auto* media = libvlc_media_new_path(instance, path.c_str());
    auto* player = libvlc_media_player_new_from_media(media);
    std::atomic<bool> ended{false};
    libvlc_event_attach(
        libvlc_media_player_event_manager(player), libvlc_MediaPlayerEndReached,
        [](const libvlc_event_t*, void* flag) {
            static_cast<std::atomic<bool>*>(flag)->store(true);
        },
        &ended);
    const double before = ProcessCpuSeconds();
    libvlc_media_player_play(player);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!ended && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double used = ProcessCpuSeconds() - before;
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_media_release(media);
    libvlc_release(instance);
    return used / kClipSeconds;
}

} // namespace

int main()
{
    const auto folder = std::filesystem::temp_directory_path() / "tavlo-bench-player";
    std::filesystem::create_directories(folder);
    const auto small = folder / "small.mkv";
    const auto full = folder / "full.mkv";
    if (!MakeClip(small, "640x360", 2) || !MakeClip(full, "1920x1080", kClipSeconds)) {
        std::fprintf(stderr, "ffmpeg could not make the clips\n");
        return 1;
    }

    httplib::Server server;
    server.set_mount_point("/", folder.string());
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string loopback = "http://127.0.0.1:" + std::to_string(port) + "/small.mkv";

    constexpr int kRuns = 5;
    std::vector<double> fromFile;
    std::vector<double> fromLoopback;
    for (int i = 0; i < kRuns; ++i) {
        fromFile.push_back(TimeToFirstFrame("file://" + small.string()));
        fromLoopback.push_back(TimeToFirstFrame(loopback));
    }
    server.stop();
    serving.join();
    const double fileMs = Median(fromFile);
    const double loopbackMs = Median(fromLoopback);
    std::printf("first frame, 640x360 H.264, median of %d: file %.1f ms, loopback HTTP %.1f ms, "
                "ratio loopback/file %.2f\n",
                kRuns, fileMs, loopbackMs, loopbackMs / fileMs);

    std::size_t frames = 0;
    const double baseline = CpuWithDummyOutput(full);
    const double ours = CpuWithFramesInMemory("file://" + full.string(), frames);
    std::printf("1080p25 H.264, CPU seconds per second of media: libVLC dummy output %.3f, "
                "frames to memory %.3f (%zu frames handed over), ratio %.2f\n",
                baseline, ours, frames, ours / baseline);
    std::filesystem::remove_all(folder);
    return 0;
}
