#pragma once

#include "platform/device/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavlo::deviceservices {

// The application's own information and the number on its badge. The texts are read anew on
// every call and a missing value throws std::out_of_range naming its key. The badge belongs to
// the main thread.
class AppInfoService {
public:
    explicit AppInfoService(std::shared_ptr<device::NotificationCenter> notificationCenter);

    // The version and the build number (from BundleInfo::Current()).
    std::string AppText1() const;
    std::string AppText2() const;
    // The application's identifier and name, read from the bundle directly.
    std::string PlistText1() const;
    std::string PlistText2() const;

    std::int32_t BadgeNumber() const;
    // Zero clears the badge.
    void SetBadgeNumber(std::int32_t number);

private:
    std::shared_ptr<device::NotificationCenter> notificationCenter_;
};

} // namespace tavlo::deviceservices
