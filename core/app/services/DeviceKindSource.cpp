/*
 * Maps the device's idiom to one of two layout kinds, asking the device anew each time.
 */
#include "core/app/services/DeviceKindSource.h"

#include "platform/device/DeviceInformation.h"

namespace tavlo::app {

DeviceKindSource::DeviceKindSource(std::shared_ptr<device::DeviceInformation> device)
    : device_(std::move(device))
{}

std::int32_t DeviceKindSource::DeviceKind() const
{
    switch (device_->Idiom()) {
    case device::UserInterfaceIdiom::Phone:
    // An idiom that is not known yet gets the compact layout, as a phone does.
    case device::UserInterfaceIdiom::Unspecified:
        return kCompactLayoutDeviceKind;
    case device::UserInterfaceIdiom::Pad:
    case device::UserInterfaceIdiom::TV:
    case device::UserInterfaceIdiom::Desktop:
        return kLargeLayoutDeviceKind;
    }
    // Reached only by a value outside the listed idioms, which also gets the compact layout.
    return kCompactLayoutDeviceKind;
}

} // namespace tavlo::app
