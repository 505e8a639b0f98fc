#pragma once

#include <memory>
#include <string>

namespace tavlo::deviceservices {

// Texts of the application's own information.
class BundleInfoProvider {
public:
    virtual ~BundleInfoProvider() = default;
    virtual std::string ApplicationName() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    virtual std::string BuildNumber() const = 0;
};

// Reads the values from the application bundle (device::ApplicationBundle::Main()).
class BundleInfoImplementation : public BundleInfoProvider {
public:
    std::string ApplicationName() const override;
    std::string ApplicationVersion() const override;
    std::string BuildNumber() const override;

    // The bundle's value under `key`; throws std::out_of_range naming the key when it is missing.
    static std::string ReadBundleValue(const std::string& key);
};

// The one provider of the process, made on first use. Any thread.
class BundleInfo {
public:
    static std::shared_ptr<BundleInfoProvider> Current();
};

} // namespace tavlo::deviceservices
