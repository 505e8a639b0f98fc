#pragma once

#include "testing/Waiting.h"

#include <functional>

namespace tavlo::device::testing {

// Runs the main loop until `done` holds; false only when the hang guard ran out.
inline bool RunMainUntil(const std::function<bool()>& done)
{
    return tavlo::testing::PumpMainUntil(done);
}

} // namespace tavlo::device::testing
