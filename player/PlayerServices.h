#pragma once

#include <string>
#include <vector>

struct libvlc_media_player_t;

namespace tavlo::player {

// The command-line style options of the application's libVLC instance. Read once, when the
// engine is built; the list may be empty.
class IEngineOptionsProvider {
public:
    virtual ~IEngineOptionsProvider() = default;
    virtual std::vector<std::string> GetEngineOptions() = 0;
};

// Told true whenever playback starts or resumes and false whenever it pauses or stops (keeps
// the screen awake, for instance). Called on the thread that drives the engine.
class IPlaybackActivityListener {
public:
    virtual ~IPlaybackActivityListener() = default;
    virtual void OnPlaybackActivityChanged(bool active) = 0;
};

// What the engine needs to know about the screen for its fill-by-crop mode.
class IDeviceInfoService {
public:
    virtual ~IDeviceInfoService() = default;
    // Width divided by height of the window the video is shown in.
    virtual double ScreenAspectRatio() = 0;
    virtual bool HasNotch() = 0;
};

// Where the media player's picture goes. The engine hands its media player over once, right
// after creating it and before anything plays, and hands over null before releasing it.
class IVideoSurface {
public:
    virtual ~IVideoSurface() = default;
    virtual void SetMediaPlayer(libvlc_media_player_t* player) = 0;
};

// Selects the renderer discoverer the casting service starts (see CastingService).
class IDiscoveryModeProvider {
public:
    virtual ~IDiscoveryModeProvider() = default;
    virtual int GetDiscoveryMode() = 0;
};

} // namespace tavlo::player
