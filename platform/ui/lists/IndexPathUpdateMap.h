#pragma once

#include "platform/ui/lists/IndexPath.h"

#include <optional>
#include <vector>

namespace tavlo::ui {

// Where an index path from before a batch of updates is after it: deletions count in the
// indices before the batch, insertions in those after it (as lists define batches).
class IndexPathUpdateMap {
public:
    IndexPathUpdateMap(std::vector<IndexPath> deletes, std::vector<IndexPath> inserts);
    // None when the item was deleted.
    std::optional<IndexPath> newIndexPath(IndexPath old) const;
    bool isInserted(IndexPath now) const;
    const std::vector<IndexPath>& deletes() const { return deletes_; }
    const std::vector<IndexPath>& inserts() const { return inserts_; }

private:
    std::vector<IndexPath> deletes_, inserts_;
};

} // namespace tavlo::ui
