#pragma once

#include "core/ingest/ParseReport.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "core/ingest/PlaylistSink.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>

namespace tavlo::ingest {

// Reads a playlist from a stream as it arrives, in one pass: detects the format on the first
// lines, then parses with the parser of that kind and hands groups and entries to the sink in
// batches (see PlaylistSink). The stream need not seek (a download read from its socket): the
// bytes the detection looked at are kept and read again by the parser, so nothing is lost and
// nothing beyond that look-ahead is held.
//
//   PlaylistStreamReader reader(detector, parsers);
//   const auto kind = reader.Read(downloadStream, sink); // nothing: the stream held no line
//
// Stateless and thread-safe; blocks while the stream delivers, so call it on the task pool.
class PlaylistStreamReader {
public:
    PlaylistStreamReader(std::shared_ptr<IPlaylistFormatDetector> detector,
                         std::shared_ptr<IPlaylistParserResolver> parsers);

    // Reads from the stream's current position to its end. Returns the detected kind, or
    // nothing (the sink untouched) when the stream holds no non-blank line. Throws
    // std::invalid_argument when no parser reads the detected kind, and whatever the stream
    // or the sink throws; what the sink received until then stays with it.
    std::optional<std::int32_t> Read(std::istream& stream, PlaylistSink& sink,
                                     ParseReport* report = nullptr) const;

private:
    std::shared_ptr<IPlaylistFormatDetector> detector_;
    std::shared_ptr<IPlaylistParserResolver> parsers_;
};

} // namespace tavlo::ingest
