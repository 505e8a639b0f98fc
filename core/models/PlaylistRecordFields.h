#pragma once

#include "core/models/ServiceRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::models {

// A playlist read by what its members mean (docs/GLOSSARY.md). ServiceRecordK keeps its
// numbered members; code above the data store reads them through these names.
using PlaylistRecord = ServiceRecordK;

// How the record was last written.
inline constexpr std::int32_t kPlaylistModeReloaded = 3;
inline constexpr std::int32_t kPlaylistModeAdded = 4;

// The members as pointers, for code that binds a member by meaning (the playlist forms).
struct PlaylistField {
    static constexpr auto Name = &ServiceRecordK::Text1;
    static constexpr auto UserName = &ServiceRecordK::Text2;
    static constexpr auto Address = &ServiceRecordK::Text3;
    static constexpr auto Password = &ServiceRecordK::Text6;
};

// The name the user gave the playlist.
inline std::optional<std::string>& PlaylistName(ServiceRecordK& m)
{
    return m.Text1;
}
inline const std::optional<std::string>& PlaylistName(const ServiceRecordK& m)
{
    return m.Text1;
}
// The user name sent with the download; for a code playlist, its code.
inline std::optional<std::string>& UserName(ServiceRecordK& m)
{
    return m.Text2;
}
inline const std::optional<std::string>& UserName(const ServiceRecordK& m)
{
    return m.Text2;
}
// Where the playlist is read from: an http(s) address, a local file, or a code address.
inline std::optional<std::string>& PlaylistAddress(ServiceRecordK& m)
{
    return m.Text3;
}
inline const std::optional<std::string>& PlaylistAddress(const ServiceRecordK& m)
{
    return m.Text3;
}
// The reload interval on the RefreshInterval scale 0 to 4; absent means never reloaded.
inline std::optional<std::int32_t>& ReloadPeriod(ServiceRecordK& m)
{
    return m.Period;
}
inline const std::optional<std::int32_t>& ReloadPeriod(const ServiceRecordK& m)
{
    return m.Period;
}
// How the record was last written (kPlaylistModeAdded, kPlaylistModeReloaded).
inline std::int32_t& PlaylistMode(ServiceRecordK& m)
{
    return m.Integer;
}
inline std::int32_t PlaylistMode(const ServiceRecordK& m)
{
    return m.Integer;
}
// When the playlist's content was last loaded; the reload period runs from here.
inline std::optional<base::DateTime>& LastLoaded(ServiceRecordK& m)
{
    return m.Time;
}
inline const std::optional<base::DateTime>& LastLoaded(const ServiceRecordK& m)
{
    return m.Time;
}
// The password sent with the download. It has no column: it is never stored.
inline std::optional<std::string>& Password(ServiceRecordK& m)
{
    return m.Text6;
}
inline const std::optional<std::string>& Password(const ServiceRecordK& m)
{
    return m.Text6;
}
// True when the playlist has a user name or a password, so its download sends credentials.
inline bool HasCredentials(const ServiceRecordK& m)
{
    return (m.Text2 && !m.Text2->empty()) || (m.Text6 && !m.Text6->empty());
}

} // namespace tavlo::models
