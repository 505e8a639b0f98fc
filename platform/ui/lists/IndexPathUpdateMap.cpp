/*
 * Translates positions across a batch of deletions and insertions. The constructor sorts both
 * lists and drops duplicates, which the binary searches and the counting in the lookups rely on.
 */
#include "platform/ui/lists/IndexPathUpdateMap.h"

#include <algorithm>

namespace tavlo::ui {

IndexPathUpdateMap::IndexPathUpdateMap(std::vector<IndexPath> deletes,
                                       std::vector<IndexPath> inserts)
    : deletes_(std::move(deletes)), inserts_(std::move(inserts))
{
    std::sort(deletes_.begin(), deletes_.end());
    deletes_.erase(std::unique(deletes_.begin(), deletes_.end()), deletes_.end());
    std::sort(inserts_.begin(), inserts_.end());
    inserts_.erase(std::unique(inserts_.begin(), inserts_.end()), inserts_.end());
}

// Changes the row within its section, never the section. With rows 1 and 3 deleted and rows 0 and
// 4 inserted, old row 5 first moves up to 3; the insertion at 0 makes it 4, and the one at 4 then
// makes it 5.
std::optional<IndexPath> IndexPathUpdateMap::newIndexPath(IndexPath old) const
{
    if (std::binary_search(deletes_.begin(), deletes_.end(), old))
        return std::nullopt;
    // Rows deleted before it move it up...
    const auto sectionStart =
        std::lower_bound(deletes_.begin(), deletes_.end(), IndexPath{old.section, 0});
    const auto before = std::lower_bound(deletes_.begin(), deletes_.end(), old);
    IndexPath now{old.section, old.row - int(before - sectionStart)};
    // ...and each insertion at or above its new place moves it down, in ascending order.
    for (auto it = std::lower_bound(inserts_.begin(), inserts_.end(), IndexPath{old.section, 0});
         it != inserts_.end() && it->section == old.section; ++it)
        if (it->row <= now.row)
            ++now.row;
    return now;
}

bool IndexPathUpdateMap::isInserted(IndexPath now) const
{
    return std::binary_search(inserts_.begin(), inserts_.end(), now);
}

} // namespace tavlo::ui
