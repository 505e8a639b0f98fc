/*
 * Supplies the two disk locations error reports need: the newest log file, found by a fresh scan
 * on each request, and the folder for the export.
 */
#include "core/app/diagnostics/DiagnosticsSources.h"

#include "core/app/diagnostics/ErrorReporter.h"
#include "platform/base/AppFolders.h"

namespace tavlo::app {

CurrentLogFileSource::CurrentLogFileSource(std::optional<std::filesystem::path> logsFolder)
    : folder_(logsFolder ? *logsFolder : base::AppFolders::Logs())
{}

std::optional<std::filesystem::path> CurrentLogFileSource::GetStoredPath(const std::string& key)
{
    if (key != ErrorReporter::kStoredPathKey)
        return std::nullopt;
    std::error_code error;
    std::optional<std::filesystem::path> newest;
    std::filesystem::file_time_type newestTime;
    // A folder that cannot be opened sets the error at once, so the loop is skipped and the answer
    // is none.
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
        const auto name = it->path().filename().string();
        if (!name.starts_with("tavlo-") || !name.ends_with(".log") || !it->is_regular_file(error))
            continue;
        const auto changed = it->last_write_time(error);
        // A file may vanish during the scan; it is skipped, and the next increment resets the
        // error.
        if (error)
            continue;
        // On equal times the file met first stays.
        if (!newest || changed > newestTime) {
            newest = it->path();
            newestTime = changed;
        }
    }
    return newest;
}

std::filesystem::path StateFolderExportSource::ExportFolder()
{
    return base::AppFolders::State();
}

} // namespace tavlo::app
