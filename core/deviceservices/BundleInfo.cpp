/*
 * Looks each of the three application texts up in the main bundle at every call, so nothing is
 * kept in between and a missing entry shows as an exception in the call that asked for it.
 */
#include "core/deviceservices/BundleInfo.h"

#include "platform/device/ApplicationBundle.h"

#include <stdexcept>

namespace tavlo::deviceservices {

std::string BundleInfoImplementation::ReadBundleValue(const std::string& key)
{
    auto value = device::ApplicationBundle::Main().ObjectForKey(key);
    if (!value)
        throw std::out_of_range("the application information has no value '" + key + "'");
    return *value;
}

std::string BundleInfoImplementation::ApplicationName() const
{
    return ReadBundleValue(device::ApplicationBundle::kNameKey);
}

std::string BundleInfoImplementation::ApplicationVersion() const
{
    return ReadBundleValue(device::ApplicationBundle::kVersionKey);
}

std::string BundleInfoImplementation::BuildNumber() const
{
    return ReadBundleValue(device::ApplicationBundle::kBuildKey);
}

std::shared_ptr<BundleInfoProvider> BundleInfo::Current()
{
    // A function-local static is made once, also when several threads ask at the same time.
    static const std::shared_ptr<BundleInfoProvider> current =
        std::make_shared<BundleInfoImplementation>();
    // Callers share ownership of this one object; it has no fields, so using it from several
    // threads needs no lock here.
    return current;
}

} // namespace tavlo::deviceservices
