#pragma once

#include "core/ingest/ParseReport.h"
#include "core/ingest/ParsedGroup.h"
#include "core/ingest/PlaylistSink.h"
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
    // Entries handed to a sink at most this many at a time.
    static constexpr std::size_t kBatchSize = 1024;

    virtual ~PlaylistParser() = default;

    virtual std::int32_t Kind() const = 0;

    // Reads the stream (from its beginning when it can seek) as it arrives and hands groups and
    // entries to the sink while reading (see PlaylistSink for the order); holds no more than one
    // batch of entries. Blocks; call on the task pool. Throws on a stream error; what the sink
    // received until then stays with the sink.
    virtual void Parse(std::istream& stream, PlaylistSink& sink,
                       ParseReport* report = nullptr) const = 0;

    // Reads the whole stream into groups. Blocks; call on the task pool. Throws on a stream
    // error, with no partial result.
    std::vector<ParsedGroup> Parse(std::istream& stream, ParseReport* report = nullptr) const;

    // Parse on the task pool; resumes on the caller's executor. The stream must stay untouched
    // by anyone else until the task ends.
    virtual async::Task<std::vector<ParsedGroup>>
    ParseAsync(std::shared_ptr<std::istream> stream) const = 0;
};

} // namespace tavlo::ingest
