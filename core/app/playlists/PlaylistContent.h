#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/ServiceRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::app {

// The members of the shared records as the playlist work reads them:
// playlist (ServiceRecordK): Text1 name, Text2 user name, Text3 address, Text6 password,
// Integer mode, Period reload interval (RefreshInterval 0 to 4), Time when last loaded;
// entry (ChannelModel): Text1 name of the playlist line, Text2 shown name, Text3 stream address
// (the entry's key), Text4 guide key, Text6 logo address, OptionalInteger1 second number,
// OptionalInteger2 first number, Flag the user's mark, OwnerKey the playlist, Integer1 position.

// Per-playlist states of the playlist work.
enum class PlaylistState : std::int32_t {
    Ready = 0,
    Failed = 1,
    Downloaded = 2,
    Updating = 5,
    Storing = 6,
};

// Playlist modes written by the playlist work.
inline constexpr std::int32_t kPlaylistModeAdded = 4;
inline constexpr std::int32_t kPlaylistModeReloaded = 3;

// One group of a playlist with its entries, as the playlist work stores it.
struct PlaylistGroup {
    std::optional<base::Guid> Id;
    std::optional<std::string> Name;
    std::optional<base::Guid> PlaylistId;
    // None when the group came without an entry list.
    std::optional<std::vector<models::ChannelModel>> Entries;
};

// A playlist record with the content read for it; Groups is none when nothing was read.
struct PlaylistContent {
    models::ServiceRecordK Playlist;
    std::optional<std::vector<PlaylistGroup>> Groups;
};

// What the resolver knows of a playlist text.
struct PlaylistLookup {
    std::optional<base::Guid> Id;
    std::optional<std::string> Name;
    // The text the playlist is imported from (its address).
    std::optional<std::string> SourceText;
    std::optional<std::string> Password;
};

// Answer of a playlist download: the data, or the failure.
struct PlaylistDownload {
    // The downloaded bytes; none when the download failed.
    std::optional<std::string> Data;
    // Detail of the failure, fit to show (no address in it).
    std::optional<std::string> Error;
    std::optional<std::int32_t> StatusCode;
};

// Answer of an import: the imported playlist with its content, or none.
struct PlaylistImport {
    std::optional<PlaylistContent> Data;
    std::optional<std::string> Error;
};

} // namespace tavlo::app
