#pragma once

#include "core/ingest/ParsedGroup.h"

#include <span>

namespace tavlo::ingest {

// Receives a playlist while it is parsed, so that a caller can map and store entries while the
// rest of the stream is still being read instead of holding the whole playlist.
//
// Order of calls: every group is announced once through `OnGroup`, in the order in which the
// playlist first uses it (the order of the groups in `PlaylistParser::Parse`'s result), and
// always before any entry that names it. Entries arrive in playlist order, in batches of up to
// `PlaylistParser::kBatchSize`, each naming its group by `ParsedChannel::GroupId`; their
// `Index` is their position within that group. A group may receive entries in several batches,
// and the entries of one batch may belong to different groups. A group may end up without
// entries.
//
// Calls come from the thread that runs the parse, one at a time. An exception thrown by the
// sink ends the parse and reaches the parser's caller.
class PlaylistSink {
public:
    virtual ~PlaylistSink() = default;

    // A new group: `Id` and `Name` set, `Channels` empty.
    virtual void OnGroup(ParsedGroup group) = 0;

    // The next entries. The sink may move from them; they are gone after the call returns.
    virtual void OnEntries(std::span<ParsedChannel> entries) = 0;
};

} // namespace tavlo::ingest
