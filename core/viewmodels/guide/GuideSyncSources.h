#pragma once

#include "core/viewmodels/screens/GuideGridServices.h"
#include "core/viewmodels/screens/SyncServices.h"

#include <memory>

namespace tavlo::data {
class LocalStore3;
} // namespace tavlo::data

namespace tavlo::viewmodels {

// The periodic synchronisation over the user's own guides: its items are the live channels
// that name a guide key (all of them, or those of one playlist), and their entries come from
// the guide fetcher, grouped by guide key in the order of the items.
class GuideSyncSources : public ISyncSubjectSource, public ISyncEntrySource {
public:
    GuideSyncSources(std::shared_ptr<data::LocalStore3> channels,
                     std::shared_ptr<IGuideFetcher> fetcher);

    async::Task<std::vector<SyncSubject>> GetSubjectsAsync(base::DateTime now,
                                                           std::optional<base::Guid> scope,
                                                           async::CancellationToken token) override;
    async::Task<std::optional<models::OperationResult<SyncEntryGroups>>>
    FetchEntriesAsync(std::vector<SyncSubject> subjects, base::DateTime windowStart,
                      base::DateTime windowEnd, async::CancellationToken token) override;

private:
    std::shared_ptr<data::LocalStore3> channels_;
    std::shared_ptr<IGuideFetcher> fetcher_;
};

} // namespace tavlo::viewmodels
