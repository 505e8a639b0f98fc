#pragma once

#include "core/app/diagnostics/CrashReporting.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavlo::app {

// The stored path of error reports on the desktop: under ErrorReporter::kStoredPathKey, the
// newest log file ("tavlo-*.log", by last change) in the logs folder; none for other keys or
// when there is no log file.
class CurrentLogFileSource : public IStoredPathSource {
public:
    // `logsFolder` defaults to base::AppFolders::Logs().
    explicit CurrentLogFileSource(std::optional<std::filesystem::path> logsFolder = std::nullopt);

    std::optional<std::filesystem::path> GetStoredPath(const std::string& key) override;

private:
    std::filesystem::path folder_;
};

// Export files go to the application's state folder.
class StateFolderExportSource : public IExportFolderSource {
public:
    std::filesystem::path ExportFolder() override;
};

} // namespace tavlo::app
