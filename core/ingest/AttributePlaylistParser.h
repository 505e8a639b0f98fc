#pragma once

#include "core/ingest/PlaylistParser.h"

#include <array>
#include <string_view>
#include <unordered_map>

namespace tavlo::ingest {

// Reads playlists whose entry lines carry attributes
// (`#EXTINF:-1 tvg-id="x" tvg-name="X" tvg-logo="..." group-title="News",X HD`): groups are
// named by the group attribute and created on first use. Kind 1. Stateless and thread-safe.
class AttributePlaylistParser : public PlaylistParser {
public:
    // Tag, name, extra and group attribute, in the order they are applied.
    static constexpr std::array<std::string_view, 4> kAttributeNames = {"tvg-id", "tvg-name",
                                                                        "tvg-logo", "group-title"};
    static constexpr std::string_view kDefaultGroupName = "Channels";

    // Groups by name (exact, case-sensitive) with their creation order.
    struct GroupMap {
        std::vector<ParsedGroup> Groups;
        std::unordered_map<std::string, std::size_t> ByName;
    };

    std::int32_t Kind() const override { return kAttributePlaylistKind; }
    using PlaylistParser::Parse;
    void Parse(std::istream& stream, PlaylistSink& sink,
               ParseReport* report = nullptr) const override;
    async::Task<std::vector<ParsedGroup>>
    ParseAsync(std::shared_ptr<std::istream> stream) const override;

    // The group of that name, created with id `nextId` (which then grows by one) when missing.
    static ParsedGroup& GetOrCreateGroup(GroupMap& groups, const std::string& name,
                                         std::int32_t& nextId);
    // Appends the entry to the named group (created when missing) with the next index there.
    static ParsedGroup& AddItemToGroup(GroupMap& groups, ParsedChannel entry,
                                       const std::string& groupName, std::int32_t& nextId);
};

} // namespace tavlo::ingest
