#pragma once

#include "core/ingest/ParsedChannel.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::app {

// Where a playlist's bytes came from: a server's playlist may only name streams, a file on this
// computer may also name files beside it.
enum class PlaylistOrigin { Server, LocalFile };

// The schemes of the addresses a player streams from: the one list of them.
inline constexpr std::array<std::string_view, 16> kStreamSchemes = {
    "http", "https", "rtmp", "rtmps", "rtmpe", "rtmpt", "rtsp", "rtsps",
    "rtp",  "udp",   "mms",  "mmsh",  "mmst",  "srt",   "rist", "hls"};

// The check of a parsed entry before it is stored: an address of another scheme (file:,
// javascript:, data:, a path from a server) never becomes something to play, and a NUL byte, which
// would make a text read as another through any C string, never reaches the store.
class PlaylistEntryCheck {
public:
    struct Verdict {
        // Why the entry is left out; nothing when it is kept.
        std::optional<std::string> SkipReason;
        // NUL bytes were taken out of its texts.
        bool Changed = false;
    };

    // Mends the entry's texts in place or says why it is left out; the reason holds the scheme,
    // never the address.
    static Verdict Check(ingest::ParsedChannel& entry, PlaylistOrigin origin);

    // The address's scheme in lower case; nothing for a path (no scheme).
    static std::optional<std::string> SchemeOf(std::string_view address);
    static bool MayPlay(std::string_view address, PlaylistOrigin origin);
};

} // namespace tavlo::app
