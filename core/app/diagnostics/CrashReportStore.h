#pragma once

#include "core/app/diagnostics/CrashReporting.h"
#include "platform/base/Clock.h"
#include "platform/base/Logger.h"

#include <filesystem>
#include <memory>

namespace tavlo::app {

// The desktop's crash reporting: each report becomes a folder under
// `<state folder>/crash-reports/` ("<UTC time>-<guid>", mode 0700) holding `report.txt` (time,
// error, properties) and the attachments under their own (sanitised) names, each file mode
// 0600. Texts written are passed through base::RedactText first. Thread-safe.
class CrashReportStore : public ICrashReporter {
public:
    // `folder` defaults to base::AppFolders::State() / "crash-reports".
    CrashReportStore(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                     std::shared_ptr<base::IClock> clock,
                     std::optional<std::filesystem::path> folder = std::nullopt);

    // Writes the report; a report that cannot be written is logged, never thrown (this runs
    // when something already went wrong).
    void TrackError(std::exception_ptr error,
                    std::optional<std::map<std::string, std::string>> properties,
                    std::vector<ErrorAttachment> attachments) override;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path Write(std::exception_ptr error,
                                const std::optional<std::map<std::string, std::string>>& properties,
                                const std::vector<ErrorAttachment>& attachments);

    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<base::IClock> clock_;
    std::filesystem::path folder_;
};

} // namespace tavlo::app
