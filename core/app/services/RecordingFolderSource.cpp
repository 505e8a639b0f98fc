#include "core/app/services/RecordingFolderSource.h"

#include "core/app/services/DesktopFolder.h"
#include "platform/base/OwnerOnlyFiles.h"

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
    // A folder that cannot be made now is still the right answer: the recording reports it.
    base::OwnerOnlyFiles::CreateMissingFolders(folder);
    co_return folder.string();
}

} // namespace tavlo::app
