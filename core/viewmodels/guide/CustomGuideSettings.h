#pragma once

#include "core/viewmodels/screens/CustomGuideServices.h"
#include "platform/base/Logger.h"

#include <map>
#include <memory>
#include <mutex>

namespace tavlo::app {
class GuideCatalog;
class GuideImporter;
class GuideRefresher;
} // namespace tavlo::app

namespace tavlo::viewmodels {

// The custom guide form's services over the guide catalog. Checking downloads and reads the
// guide (plain or gzip-compressed, told apart by its content, so the file type only names what
// the user expects) and remembers the chosen interval for the address; adding stores the guide
// with that interval and imports it at once. A first import that fails leaves the guide stored
// (it is tried again on its interval) and is logged, not reported as a failed save.
class CustomGuideSettings : public ICustomGuideChecker,
                            public ICustomGuideStore,
                            public IGuideNumberSource {
public:
    CustomGuideSettings(std::shared_ptr<app::GuideCatalog> catalog,
                        std::shared_ptr<app::GuideImporter> importer,
                        std::shared_ptr<app::GuideRefresher> refresher,
                        std::shared_ptr<base::ILoggerFactory> loggers);

    async::Task<models::OperationResult<bool>>
    CheckGuideAsync(std::string address, ingest::RefreshInterval interval, GuideFileType fileType,
                    std::optional<bool> flag, async::CancellationToken token) override;
    async::Task<std::string> AddGuideAsync(std::string key, std::string address, std::string name,
                                           async::CancellationToken token) override;
    // One more than the highest number among the stored custom guide keys.
    std::int32_t GetNumber() override;

private:
    std::shared_ptr<app::GuideCatalog> catalog_;
    std::shared_ptr<app::GuideImporter> importer_;
    std::shared_ptr<app::GuideRefresher> refresher_;
    std::shared_ptr<base::ILogger> logger_;
    std::mutex mutex_;
    std::map<std::string, ingest::RefreshInterval> checkedIntervals_;
};

} // namespace tavlo::viewmodels
