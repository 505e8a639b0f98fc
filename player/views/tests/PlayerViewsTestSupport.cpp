/*
 * Sets up a real engine and casting service with fixed settings, and generates the clip they play.
 * ColourBarsClip runs ffmpeg on first use and keeps the file for later tests. PlayerParts puts its
 * manual clock on the shared main run loop, wires engine, video view and casting together and
 * takes the clock off again when destroyed, so instances should not overlap. Advance moves the run
 * loop's time, while PumpUntil runs work posted from other threads.
 */
#include "player/views/tests/PlayerViewsTestSupport.h"

#include "platform/async/MainThread.h"
#include "platform/ui/RunLoop.h"
#include "testing/TempDir.h"
#include "testing/Waiting.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tavlo::player::testing {

namespace {

std::filesystem::path MakeColourBars()
{
    // Static, so the folder and the clip in it outlive this call and last until the process ends.
    static tavlo::testing::TempDir folder("tavlo-player-views-media");
    const auto subtitles = folder / "bars.srt";
    {
        // The block closes the stream, so the text is in the file before ffmpeg opens it.
        std::ofstream out(subtitles);
        out << "1\n00:00:00,000 --> 00:00:09,000\nBars\n";
    }
    const auto clip = folder / "bars.mkv";
    // Inputs 0 to 3 are the picture, the 330 Hz tone, the 660 Hz tone and the subtitles, which is
    // what the -map numbers refer to. The square moves 8 pixels a frame and wraps at 288: frame 35
    // puts it at x=280, frame 36 back at 0, so its 32 pixels stay inside the 320-pixel width.
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y"
        // Colour bars with a white square moving along the bottom band, so that a paused
        // picture can be told from a playing one.
        " -f lavfi -i \"smptebars=size=320x240:rate=25:duration=10[bars];"
        "color=c=white:s=32x32:r=25[box];[bars][box]overlay=x='mod(n*8,288)':y=200:shortest=1\""
        " -f lavfi -i sine=frequency=330:duration=10 -f lavfi -i sine=frequency=660:duration=10"
        " -i '" +
        subtitles.string() +
        "'"
        " -map 0:v -map 1:a -map 2:a -map 3:s -c:v mpeg4 -q:v 3 -c:a mp2 -c:s srt"
        " -metadata:s:a:0 language=eng -metadata:s:a:0 title=Main"
        " -metadata:s:a:1 language=deu -metadata:s:a:1 title=Commentary"
        " -metadata:s:s:0 language=eng '" +
        clip.string() + "'";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(clip))
        throw std::runtime_error("ffmpeg could not make the colour bars clip: " + command);
    // libVLC would list a subtitle file beside the clip as one more track.
    std::filesystem::remove(subtitles);
    return clip;
}

class Options : public IEngineOptionsProvider {
public:
    std::vector<std::string> GetEngineOptions() override
    {
        // The dummy audio output lets the clip's sound play without a sound device.
        return {"--aout=dummy", "--no-xlib", "--quiet", "--no-media-library", "--no-lua"};
    }
};

class DeviceShape : public IDeviceInfoService {
public:
    explicit DeviceShape(double ratio) : ratio_(ratio) {}
    double ScreenAspectRatio() override { return ratio_; }
    bool HasNotch() override { return false; }

private:
    double ratio_;
};

class OneMode : public IDiscoveryModeProvider {
public:
    int GetDiscoveryMode() override { return 1; }
};

class QuietLogger : public base::ILogger {
public:
    bool IsEnabled(base::LogLevel) const override { return false; }
    void Write(base::LogLevel, std::string_view) override {}
};

} // namespace

const std::filesystem::path& ColourBarsClip()
{
    // Made once; if MakeColourBars throws, the static stays unset and the next call tries again.
    static const auto clip = MakeColourBars();
    return clip;
}

std::string FileUri(const std::filesystem::path& path)
{
    return "file://" + path.string();
}

std::vector<RendererDiscovererDescription> ThreadedDiscovery::ListDiscoverers(PlayerEngine&)
{
    return {{CastingService::kCastDiscovererNameA, "test"}};
}

bool ThreadedDiscovery::Start(PlayerEngine&, const std::string&, Handlers handlers)
{
    handlers_ = std::move(handlers);
    return true;
}

void ThreadedDiscovery::Add(std::shared_ptr<RendererItem> item)
{
    // The handler runs off the main thread, but the join means it has returned before Add does.
    // Start must have stored handlers_ first.
    std::thread([this, item] { handlers_.ItemAdded(item); }).join();
}

void ThreadedDiscovery::Delete(std::shared_ptr<RendererItem> item)
{
    std::thread([this, item] { handlers_.ItemDeleted(item); }).join();
}

PlayerParts::PlayerParts(double deviceRatio)
    : Clock(std::make_shared<base::ManualClock>()), VideoView(std::make_shared<PlayerVideoView>()),
      FrameOutput(std::make_shared<VideoFrameOutput>(VideoView))
{
    ui::RunLoop::main().setClock(Clock);
    PlaybackSettings settings;
    settings.FileCaching = base::TimeSpan::FromMilliseconds(100);
    settings.NetworkCaching = base::TimeSpan::FromMilliseconds(100);
    settings.HardwareDecoding = false;
    Engine = std::make_shared<PlayerEngine>(std::make_shared<Options>(), FrameOutput,
                                            std::make_shared<DeviceShape>(deviceRatio), nullptr,
                                            settings);
    VideoView->SetEngine(Engine);
    Discovery = std::make_shared<ThreadedDiscovery>();
    // The lambda holds its own reference to the engine instead of reaching through this. The
    // destructor therefore drops Casting before Engine.
    auto engine = Engine;
    Casting = std::make_shared<CastingService>(std::make_shared<QuietLogger>(),
                                               std::make_shared<OneMode>(), Discovery,
                                               [engine] { return engine; });
}

PlayerParts::~PlayerParts()
{
    Engine->Stop();
    // Work posted by the engine or the casting service finds them gone and does nothing.
    Casting.reset();
    Engine.reset();
    async::MainThread::Instance().RunPending();
    ui::RunLoop::main().setClock(nullptr);
}

PlayerViewServices PlayerParts::Services() const
{
    PlayerViewServices services;
    services.Engine = Engine;
    services.VideoView = VideoView;
    services.Casting = Casting;
    return services;
}

void PlayerParts::Advance(double seconds)
{
    // Small steps let animations pass through their middle states: 0.12 seconds runs as 0.05, 0.05
    // and 0.02. The 1e-9 slack keeps rounding in the sum from adding one tiny extra step.
    constexpr double kStep = 0.05;
    for (double done = 0; done < seconds - 1e-9; done += kStep) {
        Clock->Advance(base::TimeSpan::FromSeconds(std::min(kStep, seconds - done)));
        ui::RunLoop::main().runDueWork();
    }
    // Completions run on the turn after the animation ends.
    ui::RunLoop::main().runDueWork();
}

bool PlayerParts::PumpUntil(const std::function<bool()>& done)
{
    return tavlo::testing::PumpMainUntil(done);
}

} // namespace tavlo::player::testing
