#pragma once

#include "core/models/ChannelModelFields.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace tavlo::app {

// A finished entry of a playlist being read (title corrected, kind decided) and its group: the
// index of the group among those announced so far.
struct GroupedEntry {
    std::size_t Group = 0;
    models::PlaylistEntry Entry;
};

// Receives a playlist's finished entries while it is read (PlaylistContentReader::Read), so that
// they can be stored while the rest is still arriving. Calls come from the reading thread, one
// at a time; an exception thrown by the sink ends the reading and reaches its caller.
class IPlaylistEntrySink {
public:
    virtual ~IPlaylistEntrySink() = default;

    // A new group, in the order the playlist first uses it and before any entry of it.
    virtual void OnGroup(std::optional<std::string> name) = 0;
    // The next entries, in playlist order. The sink may move from them.
    virtual void OnEntries(std::span<GroupedEntry> entries) = 0;
};

} // namespace tavlo::app
