#pragma once

#include "core/models/LinkModel.h"
#include "platform/base/Guid.h"
#include "platform/base/Logger.h"

#include <optional>
#include <vector>

namespace tavlo::viewmodels {

// The rules the entry lists share for the link rows they list: which rows name a playlist
// entry, and in which order they show.
class ListedEntries {
public:
    // The kind of record the references of the entry lists must name.
    static constexpr const char* kListedRecordType = "ChannelModel";

    // Newest stamp first; entries without a stamp go last, in their stored order.
    static void SortNewestFirst(std::vector<models::LinkModel>& entries);

    // The key of the playlist entry the row names; none for a reference that names no key or
    // another kind of record, or that cannot be read (an entry written by another version may
    // hold one), which is logged so that one damaged row never hides the rest of the list.
    static std::optional<base::Guid> ListedKey(const models::LinkModel& entry,
                                               base::ILogger& logger);
};

} // namespace tavlo::viewmodels
