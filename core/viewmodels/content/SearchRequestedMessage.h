#pragma once

#include "core/models/PlaylistRecordFields.h"
#include "platform/base/Messenger.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// One submitted search: published by the search screen, received by the three result view
// models, each of which searches only for a message of its own kind (2 live channels, 3 films,
// 4 series).
class SearchRequestedMessage : public base::Message {
public:
    SearchRequestedMessage(const void* sender, std::vector<models::ServiceRecordK> playlists,
                           std::string query, std::int32_t kind)
        : Message(sender), Playlists(std::move(playlists)), Query(std::move(query)), Kind(kind)
    {}

    // The playlists ticked in the chooser, in their order; empty when none is ticked.
    std::vector<models::ServiceRecordK> Playlists;
    // Trimmed, never empty.
    std::string Query;
    std::int32_t Kind;
};

} // namespace tavlo::viewmodels
