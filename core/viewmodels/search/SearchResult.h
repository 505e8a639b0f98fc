#pragma once

#include "core/models/ChannelModelFields.h"
#include "platform/base/Guid.h"

#include <cstdio>
#include <optional>
#include <string>

namespace tavlo::viewmodels {

// One entry a search found, with the group (a section of its playlist) that lists it. Results
// of one group carry the same GroupId; screens group by it, never by which result object holds
// it.
struct SearchResult {
    models::ChannelModel Entry;
    // None for an entry that no group lists.
    std::optional<base::Guid> GroupId;
    std::string GroupTitle;
    // The playlist the entry belongs to, by name.
    std::string PlaylistName;

    // The entry's name, else its playlist line's name; an episode's with its season and
    // episode numbers ("Mystery Show S01E02"), so that the episodes of one series tell apart.
    std::string Title() const
    {
        auto title =
            models::Name(Entry).value_or(models::AlternativeName(Entry).value_or(std::string()));
        const auto season = models::SeasonNumber(Entry);
        const auto episode = models::EpisodeNumber(Entry);
        if (season && episode) {
            char numbers[32];
            std::snprintf(numbers, sizeof numbers, " S%02dE%02d", *season, *episode);
            title += numbers;
        }
        return title;
    }
};

} // namespace tavlo::viewmodels
