#pragma once

#include "player/PlayerEngine.h"
#include "testing/Waiting.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace tavlo::player::testing {

// A 2-second 160x120 clip with two audio tracks and one subtitle track, made with ffmpeg the
// first time a test of this process asks for it.
const std::filesystem::path& TestClip();
std::string FileUri(const std::filesystem::path& path);

// Runs the main-thread loop until `done` answers true; false when `limit` passed first. The limit
// is only a bound for a broken build, never what a test measures.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = tavlo::testing::kHangGuard);

// Engine options for tests: no audio device, no window, quiet.
std::vector<std::string> TestEngineOptions(bool withVideoOutput = false);

class FixedOptions : public IEngineOptionsProvider {
public:
    explicit FixedOptions(std::vector<std::string> options) : options_(std::move(options)) {}
    std::vector<std::string> GetEngineOptions() override { return options_; }

private:
    std::vector<std::string> options_;
};

class FakeDeviceInfo : public IDeviceInfoService {
public:
    double Ratio = 0.5625;
    bool Notch = false;
    double ScreenAspectRatio() override { return Ratio; }
    bool HasNotch() override { return Notch; }
};

class RecordingActivity : public IPlaybackActivityListener {
public:
    std::vector<bool> Calls;
    void OnPlaybackActivityChanged(bool active) override { Calls.push_back(active); }
};

// Settings that start playback without the default buffering.
PlaybackSettings FastSettings();

// A loopback HTTP server that serves the test clip twice: "/range/clip.mkv" with byte-range
// support, and "/plain/clip.mkv" as one chunked body without ranges (not seekable).
class ClipServer {
public:
    ClipServer();
    ~ClipServer();
    std::string RangeAddress() const;
    std::string PlainAddress() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace tavlo::player::testing
