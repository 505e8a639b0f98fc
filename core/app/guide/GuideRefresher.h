#pragma once

#include "core/app/guide/GuideSource.h"
#include "platform/async/Cancellation.h"
#include "platform/async/Task.h"
#include "platform/base/Clock.h"
#include "platform/base/Logger.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::app {

class GuideCatalog;
class GuideImporter;

// Keeps the stored programmes of the user's guides current: imports each guide when its
// refresh interval has passed. A guide that fails is logged and keeps its earlier programmes;
// it never stops the others, and it is tried again on the next refresh. Any thread may call it.
class GuideRefresher {
public:
    GuideRefresher(std::shared_ptr<GuideCatalog> catalog, std::shared_ptr<GuideImporter> importer,
                   std::shared_ptr<base::IClock> clock,
                   std::shared_ptr<base::ILoggerFactory> loggers);

    // Answers the keys of the guides that failed.
    async::Task<std::vector<std::string>> RefreshDueAsync(async::CancellationToken token);
    // Imports one guide now and records the time. Throws GuideImportError.
    async::Task<void> RefreshAsync(GuideSource source, async::CancellationToken token);

private:
    std::shared_ptr<GuideCatalog> catalog_;
    std::shared_ptr<GuideImporter> importer_;
    std::shared_ptr<base::IClock> clock_;
    std::shared_ptr<base::ILogger> logger_;
};

} // namespace tavlo::app
