#pragma once

#include "player/PlayerServices.h"

#include <memory>

namespace tavlo::deviceservices {
class DeviceInfoService;
} // namespace tavlo::deviceservices

namespace tavlo::shell {

// What the player's fill-by-crop mode asks about the screen, answered by the device
// information service: the window's proportions, and whether it stands for a screen with a
// notch. Main thread.
class DeviceScreenFacts : public player::IDeviceInfoService {
public:
    explicit DeviceScreenFacts(std::shared_ptr<deviceservices::DeviceInfoService> device);

    double ScreenAspectRatio() override;
    bool HasNotch() override;

private:
    std::shared_ptr<deviceservices::DeviceInfoService> device_;
};

} // namespace tavlo::shell
