#pragma once

#include <cstdint>

namespace tavlo::app {

// Reports the kind of device the user interface is laid out for. Kind 3 is the large layout
// (taller guide rows, wider time scale, fewer sheet options); every other kind is the compact one.
class IDeviceKindService {
public:
    virtual ~IDeviceKindService() = default;
    virtual std::int32_t DeviceKind() const = 0;
};

// The device kind that selects the large layout.
inline constexpr std::int32_t kLargeLayoutDeviceKind = 3;

} // namespace tavlo::app
