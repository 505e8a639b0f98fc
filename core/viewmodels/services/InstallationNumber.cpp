/*
 * Derives a repeatable number from the device identifier by hashing it and dropping the sign.
 */
#include "core/viewmodels/services/InstallationNumber.h"

#include "core/models/IdentifiableModel.h"
#include "platform/device/DeviceInformation.h"

#include <limits>

namespace tavlo::viewmodels {

InstallationNumber::InstallationNumber(std::shared_ptr<device::DeviceInformation> device)
    : device_(std::move(device))
{}

std::int32_t InstallationNumber::GetNumber() const
{
    const auto identifier = device_->IdentifierForVendor();
    if (!identifier)
        return 0;
    // The stable text hash, folded into the positive numbers.
    const auto hash = models::HashText(identifier);
    // The lowest 32-bit value has no positive counterpart and negating it would overflow, so it
    // becomes 1; a hash of -42 becomes 42.
    return hash == std::numeric_limits<std::int32_t>::min() ? 1 : (hash < 0 ? -hash : hash);
}

} // namespace tavlo::viewmodels
