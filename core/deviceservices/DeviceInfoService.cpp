/*
 * Turns the platform's facts about the device into small codes and a text report, asking device_
 * afresh at each call and keeping no result. GetReportAsync writes its fixed lines first, then
 * lets the subclass append to the same string and returns whatever that string holds once the
 * subclass has finished.
 */
#include "core/deviceservices/DeviceInfoService.h"

#include <stdexcept>

namespace tavlo::deviceservices {

DeviceInfoService::DeviceInfoService(std::shared_ptr<AppInfoProvider> appInfo,
                                     std::shared_ptr<device::DeviceInformation> device)
    : appInfo_(std::move(appInfo)), device_(std::move(device))
{
    if (!appInfo_ || !device_)
        throw std::invalid_argument("DeviceInfoService needs application and device information");
}

std::int32_t DeviceInfoService::GetDeviceKind() const
{
    // Relies on the numeric values of the idiom enumeration: 0, 1 and 2 become 1, 2 and 3, and a
    // value outside that range, negative ones included, becomes 0. Renumbering the enumeration
    // would silently change the kinds.
    const auto idiom = static_cast<int>(device_->Idiom());
    return idiom >= 0 && idiom <= 2 ? idiom + 1 : 0;
}

std::int32_t DeviceInfoService::GetPlatformCode() const
{
    switch (device_->Idiom()) {
    case device::UserInterfaceIdiom::Phone:
    case device::UserInterfaceIdiom::Pad:
        return 1;
    case device::UserInterfaceIdiom::TV:
        return 3;
    default:
        return 0;
    }
}

std::string DeviceInfoService::GetDeviceIdentifier() const
{
    return device_->IdentifierForVendor().value_or(kUnknownIdentifier);
}

bool DeviceInfoService::HasNotch() const
{
    // Height alone is not enough, since a larger device can reach it too; a phone of exactly 2436
    // counts.
    return device_->Idiom() == device::UserInterfaceIdiom::Phone &&
           device_->NativeBounds().Height >= kNotchNativeHeight;
}

double DeviceInfoService::GetScreenAspectRatio() const
{
    const auto width = device_->Bounds().Width;
    const auto height = device_->Bounds().Height;
    return width / height;
}

async::Task<std::string> DeviceInfoService::GetReportAsync(std::string argument)
{
    // Shared because AppendReportAsync receives the pointer and must write into this very string,
    // not into a copy.
    auto report = std::make_shared<std::string>();
    const auto line = [&](const char* label, const std::string& value) {
        *report += label;
        *report += value;
        *report += '\n';
    };
    line("Application: ", appInfo_->FirstText());
    line("Version: ", appInfo_->SecondText());
    line("Device kind: ", std::to_string(GetDeviceKind()));
    line("Device identifier: ", GetDeviceIdentifier());
    line("Interface: ", device::DeviceInformation::IdiomName(device_->Idiom()));
    line("System: ",
         device_->SystemName() + " (" + device_->SystemVersion() + ", " + device_->Model() + ")");
    *report += '\n';
    co_await AppendReportAsync(report, std::move(argument));
    co_return *report;
}

} // namespace tavlo::deviceservices
