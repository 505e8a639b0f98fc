#pragma once

#include "core/app/CoreServices.h"
#include "core/deviceservices/DeviceInfoService.h"

#include <memory>

namespace tavlo::app {

// The device information of the application: the device's facts, opened by the application's
// name, version and build. The application adds no lines of its own to the report.
class AppDeviceInfo : public deviceservices::DeviceInfoService {
public:
    AppDeviceInfo(std::shared_ptr<IAppInfoService> appInfo,
                  std::shared_ptr<device::DeviceInformation> device);

protected:
    async::Task<void> AppendReportAsync(std::shared_ptr<std::string> report,
                                        std::string argument) override;
};

} // namespace tavlo::app
