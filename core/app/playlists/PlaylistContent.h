#pragma once

#include "core/models/ChannelModelFields.h"
#include "core/models/PlaylistRecordFields.h"
#include "platform/base/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::app {

// Per-playlist states of the playlist work.
enum class PlaylistState : std::int32_t {
    Ready = 0,
    Failed = 1,
    Downloaded = 2,
    Updating = 5,
    Storing = 6,
};

// A playlist's state as stored: it outlives the run that set it.
struct StoredPlaylistState {
    PlaylistState State = PlaylistState::Ready;
    // When the state was set.
    std::optional<base::DateTime> Since;
    // When the playlist last finished loading.
    std::optional<base::DateTime> LastUpdate;
};

// Playlist modes written by the playlist work (models/PlaylistRecordFields.h).
using models::kPlaylistModeAdded;
using models::kPlaylistModeReloaded;

// One group of a playlist with its entries, as the playlist work stores it.
struct PlaylistGroup {
    std::optional<base::Guid> Id;
    std::optional<std::string> Name;
    std::optional<base::Guid> PlaylistId;
    // None when the group came without an entry list.
    std::optional<std::vector<models::PlaylistEntry>> Entries;
};

// Answer of a playlist fetch: the bytes, or the failure.
struct PlaylistDownload {
    // The fetched bytes; none when the fetch failed.
    std::optional<std::string> Data;
    // Detail of the failure, fit to show (no address in it).
    std::optional<std::string> Error;
    // The text table's key of that failure, when it has one of its own.
    std::optional<std::string> ErrorKey;
    std::optional<std::int32_t> StatusCode;
    // The bytes were refused because they are more than the stated limit.
    bool OverLimit = false;
};

// Why a playlist could not be added or reloaded.
enum class PlaylistFailure {
    None,
    // The bytes could not be fetched (server answer, unreachable, missing or unreadable file).
    Fetch,
    // The bytes are larger than the stated limit; nothing was read.
    TooLarge,
    // The bytes are not a playlist this system reads.
    NotAPlaylist,
    // The bytes were read as a playlist but yielded no entry at all.
    NoEntries,
    // The content could not be written (the disk is full, the database refused it).
    Storage,
    // A playlist added by code has no address to read again.
    NotReloadable,
    // Another import held the import lock for longer than the wait.
    Busy,
    // The text of an import names no playlist.
    NotFound,
    // The user stopped the load; nothing stored was changed.
    Cancelled,
};

// What an add, a reload or an import came to. Callers turn it into dialogs and notices.
struct PlaylistOutcome {
    // Ready when the content was stored, Failed otherwise.
    PlaylistState State = PlaylistState::Failed;
    PlaylistFailure Failure = PlaylistFailure::None;
    // Why, fit to show (no address or credentials in it); empty on success.
    std::string Reason;
    // The text table's key of the reason, when it has one: the window shows that text.
    std::optional<std::string> ReasonKey;
    std::size_t GroupCount = 0;
    std::size_t EntryCount = 0;
    // Lines and entries of the playlist that were left out, with the first reason (no address in
    // it), and entries kept with a mended text; told with a loaded outcome too.
    std::int64_t SkippedLines = 0;
    std::string FirstSkipReason;
    std::int64_t ChangedEntries = 0;
    // The playlist as stored; without a key when a first add failed (nothing was stored).
    models::PlaylistRecord Playlist;

    bool Loaded() const { return State == PlaylistState::Ready; }
};

} // namespace tavlo::app
