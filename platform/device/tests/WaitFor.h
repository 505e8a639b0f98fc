#pragma once

#include "platform/async/MainThread.h"

#include <chrono>
#include <functional>

namespace tavlo::device::testing {

// Runs the main loop until `done` holds or about five seconds passed; answers `done()`.
inline bool RunMainUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(10));
    return done();
}

} // namespace tavlo::device::testing
