#pragma once

#include "player/IPlayerEngine.h"

#include <string>
#include <vector>

namespace tavlo::player::testing {

// Records every call as a short text and keeps the two facts the view models ask about, so
// tests see exactly what reached the engine.
class FakePlayerEngine : public IPlayerEngine {
public:
    std::vector<std::string> Calls;
    bool Playing = false;
    std::optional<std::string> Source;

    bool IsPlaying() const override { return Playing; }
    const std::optional<std::string>& CurrentSource() const override { return Source; }
    void Play(const std::string& address) override
    {
        Calls.push_back("Play " + address);
        Source = address;
        Playing = true;
    }
    void Resume() override
    {
        Calls.push_back("Resume");
        Playing = true;
    }
    void Pause() override
    {
        Calls.push_back("Pause");
        Playing = false;
    }
    void Stop() override
    {
        Calls.push_back("Stop");
        Playing = false;
    }
    void Seek(base::TimeSpan span, bool forward) override
    {
        Calls.push_back(std::string(forward ? "Seek +" : "Seek -") +
                        std::to_string(static_cast<int>(span.TotalSeconds())));
    }
    void CycleAspectMode() override { Calls.push_back("CycleAspectMode"); }
};

} // namespace tavlo::player::testing
