#include "core/app/services/RecordingFolderSource.h"

#include <cstdlib>

namespace tavlo::app {

namespace {

std::filesystem::path DesktopVideosFolder()
{
    if (const char* videos = std::getenv("XDG_VIDEOS_DIR"); videos && *videos)
        return videos;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / "Videos";
    return std::filesystem::temp_directory_path();
}

} // namespace

RecordingFolderSource::RecordingFolderSource() : parent_(DesktopVideosFolder())
{}

RecordingFolderSource::RecordingFolderSource(std::filesystem::path parent)
    : parent_(std::move(parent))
{}

std::filesystem::path RecordingFolderSource::RecordingFolder() const
{
    return parent_ / kFolderName;
}

async::Task<std::string> RecordingFolderSource::GetRecordingFolderAsync()
{
    auto folder = RecordingFolder();
    std::error_code error;
    // A folder that cannot be made now is still the right answer: the recording reports it.
    std::filesystem::create_directories(folder, error);
    co_return folder.string();
}

} // namespace tavlo::app
