#pragma once

#include "core/app/jobs/JobServices.h"

#include <atomic>
#include <memory>

namespace tavlo::data {
class DatabaseProvider;
} // namespace tavlo::data

namespace tavlo::app {

// Removes the stored programme-guide entries that ended before a time, in one statement. Nothing
// on screen shows entries that ended before today, so no listener is told (`notify` is unused).
class StoredProgrammeCleanup : public IProgrammeCleanup {
public:
    explicit StoredProgrammeCleanup(std::shared_ptr<data::DatabaseProvider> provider);

    async::Task<void> RemoveEndedBeforeAsync(base::DateTime cutoff, async::CancellationToken token,
                                             bool notify) override;
    // Rows the last clean-up removed.
    std::int64_t LastRemovedCount() const { return lastRemoved_; }

private:
    std::shared_ptr<data::DatabaseProvider> provider_;
    std::atomic<std::int64_t> lastRemoved_{0};
};

} // namespace tavlo::app
