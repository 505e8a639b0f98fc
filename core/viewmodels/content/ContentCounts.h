#pragma once

#include <cstdint>

namespace tavlo::viewmodels {

// How many entries of each content kind a playlist holds. Series are counted by their episodes,
// the entries a playlist lists for them.
struct ContentCounts {
    std::int32_t Channels = 0;
    std::int32_t Films = 0;
    std::int32_t Episodes = 0;

    friend bool operator==(const ContentCounts&, const ContentCounts&) = default;
};

} // namespace tavlo::viewmodels
