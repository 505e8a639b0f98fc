#pragma once

#include <cstdint>
#include <string>

namespace tavlo::player {

// One audio or subtitle track as libVLC lists it. A negative id is the "disabled" entry libVLC
// puts first; the empty description (id 0, no name) stands for "no track matched".
struct TrackDescription {
    std::int32_t Id = 0;
    std::string Name;

    bool operator==(const TrackDescription&) const = default;
};

} // namespace tavlo::player
