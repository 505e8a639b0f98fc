#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

namespace tavlo::ingest {

class IPlaylistFormatDetector {
public:
    virtual ~IPlaylistFormatDetector() = default;
    // Reads the first lines of the stream (from its beginning when it can seek) and tells which
    // playlist parser fits: true with kind 1 when a line carries a playlist attribute, true with
    // kind 0 when non-blank lines were read but none carries one, false (no kind) when the
    // stream holds no non-blank line. Blocks while the stream delivers.
    virtual bool DetectKind(std::istream& stream, std::optional<std::int32_t>& kind) const = 0;
};

// Looks at up to five non-blank lines. Stateless and thread-safe.
class PlaylistFormatDetector : public IPlaylistFormatDetector {
public:
    static constexpr int kLinesToRead = 5;

    bool DetectKind(std::istream& stream, std::optional<std::int32_t>& kind) const override;
};

} // namespace tavlo::ingest
