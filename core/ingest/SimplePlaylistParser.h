#pragma once

#include "core/ingest/PlaylistParser.h"

namespace tavlo::ingest {

// Reads playlists whose groups are announced by header entries ("#EXTINF:-1,----- News -----")
// instead of attributes. Kind 0. Stateless and thread-safe.
class SimplePlaylistParser : public PlaylistParser {
public:
    // Name of the group that holds the entries before the first group header.
    static constexpr std::string_view kDefaultGroupName = "Channels";

    std::int32_t Kind() const override { return kSimplePlaylistKind; }
    using PlaylistParser::Parse;
    void Parse(std::istream& stream, PlaylistSink& sink,
               ParseReport* report = nullptr) const override;
    async::Task<std::vector<ParsedGroup>>
    ParseAsync(std::shared_ptr<std::istream> stream) const override;

    // The group name a header title names, or nothing when the title is no group header.
    static std::optional<std::string> GroupHeaderName(std::string_view title);
};

} // namespace tavlo::ingest
