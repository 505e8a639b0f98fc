#pragma once

#include "core/app/PlaybackServices.h"
#include "platform/base/Subscription.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::player {
class PlayerEngine;
}

namespace tavlo::shell {

// The playback restarter's view of the application's engine. Playback started and failed are
// the engine's own events; an end counts as unexpected only for a live channel (a film that
// reaches its end is finished, a live stream that ends was cut off). Reopening a live stream
// starts at its live edge, whatever position the restarter asks for; anything else continues
// at that position once it plays again. Main thread only, as the engine's events are.
class EngineRestartAdapter : public app::IRestartablePlayer,
                             public app::IPlaybackOpener,
                             public app::IPlaybackOptionSource {
public:
    explicit EngineRestartAdapter(std::shared_ptr<player::PlayerEngine> engine);

    base::Event<>& PlaybackStarted() override { return started_; }
    base::Event<>& PlaybackFailed() override { return failed_; }
    base::Event<>& PlaybackEnded() override { return ended_; }
    base::TimeSpan CurrentPosition() const override;

    async::Task<bool> OpenAsync(std::string address, std::any extra,
                                std::optional<base::TimeSpan> start, std::int32_t option) override;
    std::int32_t PlaybackOption() override { return 0; }

    // Whether what plays now is a live stream.
    void SetLive(bool live) { live_ = live; }
    bool IsLive() const { return live_; }

    // The engine's notifications, as the engine raises them (tests raise them directly).
    void OnPlaying();
    void OnFailed();
    void OnEnded();

private:
    std::shared_ptr<player::PlayerEngine> engine_;
    base::Event<> started_;
    base::Event<> failed_;
    base::Event<> ended_;
    std::vector<base::Subscription> subscriptions_;
    std::optional<base::TimeSpan> pendingStart_;
    bool live_ = false;
};

} // namespace tavlo::shell
