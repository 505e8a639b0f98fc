#pragma once

#include "platform/base/TimeSpan.h"

#include <optional>
#include <string>

namespace tavlo::player {

// What the player view models ask of the engine. PlayerEngineAdapter puts the real engine
// behind it; tests use a recording fake. Main thread only.
class IPlayerEngine {
public:
    virtual ~IPlayerEngine() = default;
    virtual bool IsPlaying() const = 0;
    virtual const std::optional<std::string>& CurrentSource() const = 0;
    virtual void Play(const std::string& address) = 0;
    virtual void Resume() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void Seek(base::TimeSpan span, bool forward) = 0;
    virtual void CycleAspectMode() = 0;
};

} // namespace tavlo::player
