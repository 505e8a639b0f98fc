#pragma once

#include "core/viewmodels/content/ServiceDeskServices.h"

#include <memory>

namespace tavlo::device {
class DeviceInformation;
} // namespace tavlo::device

namespace tavlo::viewmodels {

// The number support requests start with: a positive number derived from this installation's
// random identifier, so the desk can tell requests of one installation apart from another's
// without learning anything about the machine. 0 when no identifier can be kept.
class InstallationNumber : public ISupportContextSource {
public:
    explicit InstallationNumber(std::shared_ptr<device::DeviceInformation> device);

    std::int32_t GetNumber() const override;

private:
    std::shared_ptr<device::DeviceInformation> device_;
};

} // namespace tavlo::viewmodels
