/*
 * Supplies the two application lines that open the device report and leaves the rest to the base
 * class. The lines come from a small provider, which the constructor builds around the version
 * service and hands to the base.
 */
#include "core/app/services/AppDeviceInfo.h"

#include "core/deviceservices/BundleInfo.h"

#include <stdexcept>

namespace tavlo::app {

namespace {

// The application's name, then "<version> (<build>)"; "unknown" for what it does not know.
class ApplicationLines : public deviceservices::AppInfoProvider {
public:
    explicit ApplicationLines(std::shared_ptr<IAppInfoService> appInfo)
        : appInfo_(std::move(appInfo))
    {}
    std::string FirstText() const override
    {
        try {
            // A bundle without a name is reported by an out_of_range exception; other exceptions
            // pass on to the caller.
            return deviceservices::BundleInfo::Current()->ApplicationName();
        } catch (const std::out_of_range&) {
            return "unknown";
        }
    }
    std::string SecondText() const override
    {
        // Each half falls back by itself: version "2.1" without a build gives "2.1 (unknown)".
        return appInfo_->VersionText().value_or("unknown") + " (" +
               appInfo_->BuildText().value_or("unknown") + ")";
    }

private:
    std::shared_ptr<IAppInfoService> appInfo_;
};

} // namespace

AppDeviceInfo::AppDeviceInfo(std::shared_ptr<IAppInfoService> appInfo,
                             std::shared_ptr<device::DeviceInformation> device)
    : DeviceInfoService(std::make_shared<ApplicationLines>(std::move(appInfo)), std::move(device))
{}

async::Task<void> AppDeviceInfo::AppendReportAsync(std::shared_ptr<std::string> report,
                                                   std::string argument)
{
    (void)report;
    (void)argument;
    // The report is left as it came.
    co_return;
}

} // namespace tavlo::app
