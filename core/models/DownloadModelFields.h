#pragma once

#include "core/models/DownloadModel.h"

#include <optional>
#include <string>

namespace tavlo::models {

// A download read by what its members mean (docs/GLOSSARY.md).

// The key under which the download store files the download.
inline std::optional<std::string>& DownloadKey(DownloadModel& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& DownloadKey(const DownloadModel& m)
{
    return m.Text1;
}
// Where the downloaded file is written.
inline std::optional<std::string>& FilePath(DownloadModel& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& FilePath(const DownloadModel& m)
{
    return m.Text2;
}
// The stream address, also the key of the live transfer.
inline std::optional<std::string>& SourceAddress(DownloadModel& m)
{
    return m.Text3;
}
inline const std::optional<std::string>& SourceAddress(const DownloadModel& m)
{
    return m.Text3;
}
// The title shown for the download and named in its notifications.
inline std::optional<std::string>& Title(DownloadModel& m)
{
    return m.Text4;
}
inline const std::optional<std::string>& Title(const DownloadModel& m)
{
    return m.Text4;
}

} // namespace tavlo::models
