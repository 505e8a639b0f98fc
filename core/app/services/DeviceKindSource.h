#pragma once

#include "core/app/IDeviceKindService.h"

#include <memory>

namespace tavlo::device {
class DeviceInformation;
} // namespace tavlo::device

namespace tavlo::app {

// The layout kind of the window the application runs in, read from the device facts on every
// call (a command-line option may change the idiom before the first screen). A tablet, a
// television and a desktop window get the large layout; a phone the compact one.
class DeviceKindSource : public IDeviceKindService {
public:
    static constexpr std::int32_t kCompactLayoutDeviceKind = 1;

    explicit DeviceKindSource(std::shared_ptr<device::DeviceInformation> device);

    std::int32_t DeviceKind() const override;

private:
    std::shared_ptr<device::DeviceInformation> device_;
};

} // namespace tavlo::app
