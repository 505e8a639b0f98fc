#pragma once

#include "core/app/jobs/JobServices.h"
#include "core/viewmodels/screens/RecordingServices.h"

#include <memory>

namespace tavlo::viewmodels {

// Where a screen's recording goes and the suffix of its file: the core's recording folder, and
// the suffix of the stream address's path when it names a media file the player reads as it
// is (.ts, .mp4, .mkv, .avi, .mov, .webm, .mp3, .aac), otherwise ".ts" (live streams and
// playlists such as .m3u8 are recorded as a transport stream).
class RecordingFiles : public IRecordingFolderProvider, public IFileSuffixProvider {
public:
    static constexpr const char* kDefaultSuffix = ".ts";

    explicit RecordingFiles(std::shared_ptr<app::IRecordingFolderProvider> folders);

    async::Task<std::string> GetRecordingFolderAsync() override;
    std::string GetFileSuffix(std::string address) override;

private:
    std::shared_ptr<app::IRecordingFolderProvider> folders_;
};

} // namespace tavlo::viewmodels
