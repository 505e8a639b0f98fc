#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::ingest {

// One entry of a parsed playlist. Texts are absent (nullopt) or present, possibly empty.
class ParsedChannel {
public:
    // Position within its group.
    std::int32_t Index = 0;
    // The `ParsedGroup::Id` of the group that holds it.
    std::int32_t GroupId = 0;
    std::optional<std::string> Name;
    std::optional<std::string> Tag;
    std::optional<std::string> Url;
    std::optional<std::string> DisplayName;
    std::optional<std::string> Extra;

    // True when the address is one of the kinds a stream player opens directly (see
    // docs/DECISIONS.md for the five patterns); false without an address.
    bool MatchesUrlPattern() const;
    bool DoesNotMatchUrlPattern() const { return !MatchesUrlPattern(); }
};

} // namespace tavlo::ingest
