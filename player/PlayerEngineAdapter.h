/*
 * Lets code written against IPlayerEngine drive the concrete PlayerEngine, sharing its ownership
 * so the engine lives at least as long as the adapter.
 */
#pragma once

#include "player/IPlayerEngine.h"

#include <memory>

namespace tavlo::player {

class PlayerEngine;

// The application's one engine as the view models see it.
class PlayerEngineAdapter : public IPlayerEngine {
public:
    explicit PlayerEngineAdapter(std::shared_ptr<PlayerEngine> engine);

    const std::shared_ptr<PlayerEngine>& Engine() const { return engine_; }

    bool IsPlaying() const override;
    // Refers to the engine's own member, so it changes with the next Play; copy it to keep the old
    // address.
    const std::optional<std::string>& CurrentSource() const override;
    void Play(const std::string& address) override;
    void Resume() override;
    void Pause() override;
    void Stop() override;
    void Seek(base::TimeSpan span, bool forward) override;
    void CycleAspectMode() override;

private:
    std::shared_ptr<PlayerEngine> engine_;
};

} // namespace tavlo::player
