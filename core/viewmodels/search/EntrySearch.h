#pragma once

#include "core/data/StoreAliases.h"
#include "core/models/ContentKind.h"
#include "core/models/PlaylistRecordFields.h"
#include "core/viewmodels/search/SearchResult.h"
#include "platform/async/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::viewmodels {

// The search over the stored entries: the entries of one content kind whose name contains the
// text (case folded), of the given playlists or of every playlist when none is given, each with
// the group that lists it. Answers at most the store's page of results, in playlist order.
// Shared; any thread.
class EntrySearch {
public:
    EntrySearch(std::shared_ptr<data::EntryStore> entries,
                std::shared_ptr<data::OwnerRecordStore> groups,
                std::shared_ptr<data::PlaylistStore> playlists);

    async::Task<std::vector<SearchResult>> FindAsync(std::string text, models::ContentKind kind,
                                                     std::vector<models::ServiceRecordK> playlists);

private:
    std::shared_ptr<data::EntryStore> entries_;
    std::shared_ptr<data::OwnerRecordStore> groups_;
    std::shared_ptr<data::PlaylistStore> playlists_;
};

} // namespace tavlo::viewmodels
