#include "core/app/services/RecordingFolderSource.h"

#include "core/app/services/DesktopFolder.h"

namespace tavlo::app {

RecordingFolderSource::RecordingFolderSource() : parent_(DesktopFolder("XDG_VIDEOS_DIR", "Videos"))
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
