#pragma once

#include "platform/base/Clock.h"
#include "player/CastingService.h"
#include "player/IRendererDiscovery.h"
#include "player/PlayerEngine.h"
#include "player/VideoFrameOutput.h"
#include "player/views/PlayerVideoView.h"
#include "player/views/PlayerViewServices.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tavlo::player::testing {

// A 10-second 320x240 clip of colour bars (a white square moving along the bottom band) with
// two audio tracks and one subtitle track, made with ffmpeg the first time a test of this
// process asks for it.
const std::filesystem::path& ColourBarsClip();
std::string FileUri(const std::filesystem::path& path);
// The seven bars' colours (0xRRGGBB), left to right, across the top two thirds of the picture.
inline constexpr std::uint32_t kBarColours[7] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                                 0xC000C0, 0xC00000, 0x0000C0};

// Feeds renderers to the casting service from a thread of its own, as libVLC's discovery does.
class ThreadedDiscovery : public IRendererDiscovery {
public:
    std::vector<RendererDiscovererDescription> ListDiscoverers(PlayerEngine&) override;
    bool Start(PlayerEngine&, const std::string&, Handlers handlers) override;
    void Stop() override {}
    void Add(std::shared_ptr<RendererItem> item);
    void Delete(std::shared_ptr<RendererItem> item);

private:
    Handlers handlers_;
};

// The application's player parts as the views see them: a real engine that decodes into the
// shared video view, a casting service fed by ThreadedDiscovery, and a run loop on a manual
// clock. `deviceRatio` is the screen shape the engine's fill mode reads.
class PlayerParts {
public:
    explicit PlayerParts(double deviceRatio = 16.0 / 9.0);
    ~PlayerParts();

    PlayerViewServices Services() const;
    // Advances the manual clock in frame-sized steps and runs the run loop's due work.
    void Advance(double seconds);
    // Runs posted main-thread work until `done` holds (bounded by the hang guard).
    bool PumpUntil(const std::function<bool()>& done);

    std::shared_ptr<base::ManualClock> Clock;
    std::shared_ptr<PlayerVideoView> VideoView;
    std::shared_ptr<VideoFrameOutput> FrameOutput;
    std::shared_ptr<PlayerEngine> Engine;
    std::shared_ptr<ThreadedDiscovery> Discovery;
    std::shared_ptr<CastingService> Casting;
};

} // namespace tavlo::player::testing
