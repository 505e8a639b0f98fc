/*
 * Passes the player's two screen questions straight on to the device information service and keeps
 * no answer, so each call asks afresh.
 */
#include "app/shell/player/DeviceScreenFacts.h"

#include "core/deviceservices/DeviceInfoService.h"

namespace tavlo::shell {

DeviceScreenFacts::DeviceScreenFacts(std::shared_ptr<deviceservices::DeviceInfoService> device)
    : device_(std::move(device))
{}

double DeviceScreenFacts::ScreenAspectRatio()
{
    return device_->GetScreenAspectRatio();
}

bool DeviceScreenFacts::HasNotch()
{
    return device_->HasNotch();
}

} // namespace tavlo::shell
