/*
 * Gathers what a parse delivers into a vector of groups, finding each entry's group through a map
 * from group id to vector position.
 */
#include "core/ingest/ParsedGroupCollector.h"

#include "core/ingest/detail/PlaylistMarkers.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tavlo::ingest {

void ParsedGroupCollector::OnGroup(ParsedGroup group)
{
    // The size before the push is the index the new group gets.
    positions_[group.Id] = groups_.size();
    groups_.push_back(std::move(group));
}

void ParsedGroupCollector::OnEntries(std::span<ParsedChannel> entries)
{
    for (auto& entry : entries) {
        const auto position = positions_.find(entry.GroupId);
        if (position == positions_.end())
            throw std::logic_error("an entry names group " + std::to_string(entry.GroupId) +
                                   ", which was never announced");
        detail::AppendGrowing(groups_[position->second].Channels, std::move(entry));
    }
}

std::vector<ParsedGroup> ParsedGroupCollector::TakeGroups()
{
    // The old positions mean nothing once the groups are handed over, so both are emptied
    // together.
    positions_.clear();
    return std::exchange(groups_, {});
}

} // namespace tavlo::ingest
