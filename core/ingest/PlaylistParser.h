#pragma once

#include "core/ingest/ParseReport.h"
#include "core/ingest/ParsedGroup.h"
#include "platform/async/Task.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

namespace tavlo::ingest {

// Playlist kinds as the format detector reports them.
inline constexpr std::int32_t kSimplePlaylistKind = 0;
inline constexpr std::int32_t kAttributePlaylistKind = 1;

// A parser of one kind of extended-M3U playlist. Implementations are stateless: one object may
// run any number of parses at once, each on its own stream.
class PlaylistParser {
public:
    virtual ~PlaylistParser() = default;

    virtual std::int32_t Kind() const = 0;

    // Reads the whole stream (from its beginning when it can seek; the caller keeps it) into
    // groups. Blocks; call on the task pool. Throws on a stream error, with no partial result.
    virtual std::vector<ParsedGroup> Parse(std::istream& stream,
                                           ParseReport* report = nullptr) const = 0;

    // Parse on the task pool; resumes on the caller's executor. The stream must stay untouched
    // by anyone else until the task ends.
    virtual async::Task<std::vector<ParsedGroup>>
    ParseAsync(std::shared_ptr<std::istream> stream) const = 0;
};

} // namespace tavlo::ingest
