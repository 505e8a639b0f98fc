#pragma once

#include "core/app/jobs/JobServices.h"

#include <filesystem>

namespace tavlo::app {

// Recordings go to a folder of the user's own, not into the application's data: the videos
// folder the desktop names (XDG_VIDEOS_DIR, else ~/Videos) with a "Tavlo Recordings" folder
// inside. The folder is created when asked for.
class RecordingFolderSource : public IRecordingFolderProvider {
public:
    static constexpr const char* kFolderName = "Tavlo Recordings";

    RecordingFolderSource();
    // A fixed parent folder (tests, or a shell that lets the user choose).
    explicit RecordingFolderSource(std::filesystem::path parent);

    async::Task<std::string> GetRecordingFolderAsync() override;
    std::filesystem::path RecordingFolder() const;

private:
    std::filesystem::path parent_;
};

} // namespace tavlo::app
