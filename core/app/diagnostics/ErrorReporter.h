#pragma once

#include "core/app/diagnostics/CrashReporting.h"
#include "platform/base/Logger.h"

#include <exception>
#include <memory>
#include <string>

namespace tavlo::app {

// Sends an error to the crash reporting with the files that help to diagnose it: the file kept
// under kStoredPathKey (the current log file), when there is one, and a fresh diagnostics export
// written to the export folder as kExportFileName. Credentials never leave with a report: the
// log line and every attachment pass through base::RedactText. A stored file that is missing or
// unreadable is skipped (with a warning) and the rest is sent.
class ErrorReporter {
public:
    static constexpr const char* kStoredPathKey = "diagnostics.log_file";
    static constexpr const char* kExportFileName = "diagnostics-export.txt";

    ErrorReporter(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                  std::shared_ptr<IDiagnosticsExporter> exporter,
                  std::shared_ptr<IExportFolderSource> exportFolder,
                  std::shared_ptr<IStoredPathSource> storedPaths,
                  std::shared_ptr<ICrashReporter> crashReporter);

    // Logs `message` with the error, then sends the report. A failing export (or an export file
    // that cannot be written) fails the task and sends nothing.
    async::Task<void> ReportErrorAsync(std::string message, std::exception_ptr error);

private:
    std::shared_ptr<base::ILogger> logger_;
    std::shared_ptr<IDiagnosticsExporter> exporter_;
    std::shared_ptr<IExportFolderSource> exportFolder_;
    std::shared_ptr<IStoredPathSource> storedPaths_;
    std::shared_ptr<ICrashReporter> crashReporter_;
};

} // namespace tavlo::app
