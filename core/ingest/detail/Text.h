#pragma once

#include <string>
#include <string_view>

namespace tavlo::ingest::detail {

// White space at both ends removed (ASCII white space and the no-break space U+00A0).
std::string_view Trim(std::string_view text);

bool IsValidUtf8(std::string_view text);

// The text itself when it is valid UTF-8; otherwise the bytes read as Windows-1252 (a superset
// of Latin-1 for printable text), the encoding of most playlists that are not UTF-8.
// `decoded` tells whether a conversion took place. The first `asciiPrefix` bytes are known to be
// ASCII and are not checked again.
std::string_view ToUtf8(std::string_view text, std::string& buffer, bool& decoded,
                        std::size_t asciiPrefix = 0);

} // namespace tavlo::ingest::detail
