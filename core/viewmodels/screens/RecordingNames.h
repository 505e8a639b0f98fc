#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Guid.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The names a recording is stored under.
class RecordingNames {
public:
    // "<local start, yyyy-MM-dd HH-mm> - <title><suffix>" reduced to one safe path component:
    // titles and suffixes come from playlists and guides, so separators, "..", control
    // characters and over-long names never reach the file system.
    static std::string FileName(base::DateTime start, const std::optional<std::string>& title,
                                const std::string& suffix);
    // `folder` / `fileName`, where `fileName` is already one safe component.
    static std::string FilePath(const std::string& folder, const std::string& fileName);
    // The key under which the downloads of a programme are found again.
    static std::string DownloadKey(const base::Guid& programmeId);
    // The form of a stream address handed to the services (surrounding blanks removed).
    static std::string StreamAddress(const std::optional<std::string>& address);
};

} // namespace tavlo::viewmodels
