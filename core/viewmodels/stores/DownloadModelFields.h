#pragma once

#include "core/models/DownloadModel.h"

#include <optional>
#include <string>

namespace tavlo::viewmodels {

// The members of a download by meaning (see docs/DECISIONS.md).

// The key under which the download store files the download.
inline std::optional<std::string>& DownloadKey(models::DownloadModel& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& DownloadKey(const models::DownloadModel& m)
{
    return m.Text1;
}
inline std::optional<std::string>& FilePath(models::DownloadModel& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& FilePath(const models::DownloadModel& m)
{
    return m.Text2;
}
// The stream address, also the key of the live transfer.
inline std::optional<std::string>& SourceAddress(models::DownloadModel& m)
{
    return m.Text3;
}
inline const std::optional<std::string>& SourceAddress(const models::DownloadModel& m)
{
    return m.Text3;
}
inline std::optional<std::string>& Title(models::DownloadModel& m)
{
    return m.Text4;
}
inline const std::optional<std::string>& Title(const models::DownloadModel& m)
{
    return m.Text4;
}

} // namespace tavlo::viewmodels
