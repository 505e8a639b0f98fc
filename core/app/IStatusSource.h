#pragma once

#include <cstdint>

namespace tavlo::app {

// A service that reports the application's readiness as an integer status; 1 means ready.
class IStatusSource {
public:
    virtual ~IStatusSource() = default;
    virtual std::int32_t Status() const = 0;
};

} // namespace tavlo::app
