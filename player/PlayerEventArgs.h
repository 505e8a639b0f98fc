#pragma once

#include <cstdint>

namespace tavlo::player {

struct PlayerTimeChangedArgs {
    std::int64_t Time = 0;     // milliseconds, as the media player reported it
    std::int64_t Duration = 0; // milliseconds of the current media item, 0 without one
};

struct PlayerLengthChangedArgs {
    std::int64_t Length = 0; // milliseconds
};

// Raised from the media player's buffering notification: the fill level in percent.
struct PlayerValueChangedArgs {
    float Value = 0;
};

} // namespace tavlo::player
