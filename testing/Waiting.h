#pragma once

#include "platform/async/MainThread.h"

#include <chrono>
#include <functional>

namespace tavlo::testing {

// The bound of every wait for an explicit signal in the tests. It only keeps a broken build from
// hanging the suite: no test relies on it running out, and it lies below the smallest per-test
// CTest timeout (60 s), so a hang fails with the test's own message.
inline constexpr std::chrono::seconds kHangGuard{50};

// Runs the main-thread loop until `done` holds; false only when the hang guard ran out first.
inline bool PumpMainUntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + kHangGuard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs what the main-thread loop has queued, and what that queues in turn, until nothing is left.
inline void RunMainUntilIdle()
{
    while (async::MainThread::Instance().RunPending() > 0) {
    }
}

} // namespace tavlo::testing
