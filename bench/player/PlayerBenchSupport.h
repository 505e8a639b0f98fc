#pragma once

#include "player/VideoFrame.h"

#include <cstddef>
#include <ctime>

namespace tavlo::bench {

// Counts the pictures handed to the main thread and drops them.
class CountingSink : public player::IFrameSink {
public:
    std::size_t Frames = 0;
    void PresentFrame(const player::VideoFrame&) override { ++Frames; }
};

inline double ProcessCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace tavlo::bench
