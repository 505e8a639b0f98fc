#pragma once

#include <string>
#include <string_view>

namespace tavlo::ingest::detail {

// What Trim does once a look at the ends found something to remove.
std::string_view TrimEnds(std::string_view text);

// White space at both ends removed (ASCII white space and the no-break space U+00A0).
inline std::string_view Trim(std::string_view text)
{
    // Most texts have nothing to remove, which a look at both ends tells without a call: white
    // space is at most ' ', and the no-break space starts with 0xC2 and ends with 0xA0.
    if (!text.empty() && static_cast<unsigned char>(text.front()) > ' ' && text.front() != '\xC2' &&
        static_cast<unsigned char>(text.back()) > ' ' && text.back() != '\xA0')
        return text;
    return TrimEnds(text);
}

bool IsValidUtf8(std::string_view text);

// The text itself when it is valid UTF-8; otherwise the bytes read as Windows-1252 (a superset
// of Latin-1 for printable text), the encoding of most playlists that are not UTF-8.
// `decoded` tells whether a conversion took place. The first `asciiPrefix` bytes are known to be
// ASCII and are not checked again.
std::string_view ToUtf8(std::string_view text, std::string& buffer, bool& decoded,
                        std::size_t asciiPrefix = 0);

} // namespace tavlo::ingest::detail
