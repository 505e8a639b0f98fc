#pragma once

namespace tavlo::player {

// The transport controls that outside controllers (media keys, desktop media controls) drive.
// Main thread only.
class IPlaybackControl {
public:
    virtual ~IPlaybackControl() = default;
    virtual bool IsPlaying() const = 0;
    virtual void Resume() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
};

} // namespace tavlo::player
