#pragma once

#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/base/TimeSpan.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::app {

// What the playback restarter needs of the player. The core sits below the player layer, so
// the player adapts its engine to this seam. Events are raised on the main thread.
class IRestartablePlayer {
public:
    virtual ~IRestartablePlayer() = default;
    // Playback started (or resumed) for the current media.
    virtual base::Event<>& PlaybackStarted() = 0;
    // The stream failed.
    virtual base::Event<>& PlaybackFailed() = 0;
    // The stream ended although it should not have (a live stream closed by the server).
    virtual base::Event<>& PlaybackEnded() = 0;
    // Where the player is in the current media.
    virtual base::TimeSpan CurrentPosition() const = 0;
};

// Opens an address for playback: the extra value travels to the player unchanged; `start` is
// where to begin (none: the beginning or live edge); `option` is the player's open option.
// Answers whether the player took the address.
class IPlaybackOpener {
public:
    virtual ~IPlaybackOpener() = default;
    virtual async::Task<bool> OpenAsync(std::string address, std::any extra,
                                        std::optional<base::TimeSpan> start,
                                        std::int32_t option) = 0;
};

// The open option passed with every open.
class IPlaybackOptionSource {
public:
    virtual ~IPlaybackOptionSource() = default;
    virtual std::int32_t PlaybackOption() = 0;
};

// An item that can be played: only its address is read.
struct PlayableItem {
    std::optional<std::string> Address;
};

} // namespace tavlo::app
