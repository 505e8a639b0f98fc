#pragma once

#include "core/ingest/ParseReport.h"
#include "core/ingest/detail/LineReader.h"
#include "core/ingest/detail/PlaylistMarkers.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::ingest::detail {

// The one line loop of the playlist parsers: reads an extended-M3U stream and yields the lines
// that carry content, entry lines and address lines, trimmed. Blank lines, the header and other
// directives (#EXTVLCOPT, #EXTGRP, #KODIPROP, ...) are passed over, so that a directive between
// an entry and its address never becomes the address. Keeps the report's line counts.
class PlaylistLines {
public:
    enum class LineKind { Entry, Address };

    struct Line {
        LineKind Kind = LineKind::Address;
        // An address line's text, or an entry line's payload: its first non-empty fragment
        // after the entry marker.
        std::string_view Text;
        // Entry lines: how many non-empty fragments the entry marker splits the line into.
        std::size_t Fragments = 0;
    };

    PlaylistLines(std::istream& stream, MarkerCase markerCase, ParseReport* report);

    // The next entry or address line, valid until the next call; nothing at the end.
    std::optional<Line> Next();

    // Reports the line just read as passed over.
    void Skip(std::string reason);

    // Writes the totals into the report; call once at the end.
    void Finish();

private:
    LineReader reader_;
    MarkerCase markerCase_;
    ParseReport* report_;
    std::string normalized_;
};

} // namespace tavlo::ingest::detail
