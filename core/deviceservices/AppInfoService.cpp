/*
 * Answers questions about the application by reading the bundle on each call, and passes the badge
 * number to and from the notification centre without keeping a copy.
 */
#include "core/deviceservices/AppInfoService.h"

#include "core/deviceservices/BundleInfo.h"
#include "platform/device/ApplicationBundle.h"

#include <stdexcept>

namespace tavlo::deviceservices {

AppInfoService::AppInfoService(std::shared_ptr<device::NotificationCenter> notificationCenter)
    : notificationCenter_(std::move(notificationCenter))
{
    // Tests the member because the parameter has already been moved from. The badge methods use
    // the pointer unchecked, so null has to be stopped here.
    if (!notificationCenter_)
        throw std::invalid_argument("AppInfoService needs the notification centre");
}

std::string AppInfoService::AppText1() const
{
    return BundleInfo::Current()->ApplicationVersion();
}

std::string AppInfoService::AppText2() const
{
    return BundleInfo::Current()->BuildNumber();
}

// Goes straight to the bundle by key and so does not depend on what BundleInfo::Current() returns.
std::string AppInfoService::PlistText1() const
{
    return BundleInfoImplementation::ReadBundleValue(device::ApplicationBundle::kIdentifierKey);
}

std::string AppInfoService::PlistText2() const
{
    return BundleInfoImplementation::ReadBundleValue(device::ApplicationBundle::kNameKey);
}

std::int32_t AppInfoService::BadgeNumber() const
{
    return notificationCenter_->ApplicationIconBadgeNumber();
}

void AppInfoService::SetBadgeNumber(std::int32_t number)
{
    notificationCenter_->SetApplicationIconBadgeNumber(number);
}

} // namespace tavlo::deviceservices
