#pragma once

#include "core/ingest/PlaylistSink.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tavlo::ingest {

// A sink that keeps the whole playlist: its groups in order with their entries, as
// `PlaylistParser::Parse` returns them.
class ParsedGroupCollector : public PlaylistSink {
public:
    void OnGroup(ParsedGroup group) override;
    void OnEntries(std::span<ParsedChannel> entries) override;

    // The groups collected so far; the collector is empty afterwards.
    std::vector<ParsedGroup> TakeGroups();

private:
    std::vector<ParsedGroup> groups_;
    std::unordered_map<std::int32_t, std::size_t> positions_;
};

} // namespace tavlo::ingest
