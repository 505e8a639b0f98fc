#pragma once

#include "platform/async/Task.h"
#include "platform/device/DeviceInformation.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tavlo::deviceservices {

// The two texts about the application that open the device report.
class AppInfoProvider {
public:
    virtual ~AppInfoProvider() = default;
    virtual std::string FirstText() const = 0;
    virtual std::string SecondText() const = 0;
};

// Facts about the device and a text report of them; the application adds its own lines through
// AppendReportAsync. Device kinds: 1 phone, 2 tablet, 3 television, 0 anything else; platform
// codes: 1 phone or tablet, 3 television, 0 anything else. Main thread.
class DeviceInfoService {
public:
    // What the report gives as the device identifier when there is none.
    static constexpr const char* kUnknownIdentifier = "unknown";
    static constexpr double kNotchNativeHeight = 2436.0;

    DeviceInfoService(std::shared_ptr<AppInfoProvider> appInfo,
                      std::shared_ptr<device::DeviceInformation> device);
    virtual ~DeviceInfoService() = default;

    std::int32_t GetDeviceKind() const;
    std::int32_t GetPlatformCode() const;
    std::string GetDeviceIdentifier() const;
    // A phone whose window is at least 2436 pixels high.
    bool HasNotch() const;
    // Width over height of the window, in points.
    double GetScreenAspectRatio() const;
    // Six lines of facts and an empty line, then what AppendReportAsync adds.
    async::Task<std::string> GetReportAsync(std::string argument);

protected:
    virtual async::Task<void> AppendReportAsync(std::shared_ptr<std::string> report,
                                                std::string argument) = 0;

private:
    std::shared_ptr<AppInfoProvider> appInfo_;
    std::shared_ptr<device::DeviceInformation> device_;
};

} // namespace tavlo::deviceservices
