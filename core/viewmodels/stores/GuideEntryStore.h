#pragma once

#include "core/data/ProgrammeDataService.h"
#include "core/viewmodels/screens/SyncServices.h"

#include <memory>

namespace tavlo::viewmodels {

// Stores the guide entries a synchronisation run collected, in batched transactions. Any thread.
class GuideEntryStore : public ISyncEntryStore {
public:
    explicit GuideEntryStore(std::shared_ptr<data::ProgrammeDataService> dataService);

    async::Task<void> StoreEntriesAsync(std::vector<SyncEntry> entries,
                                        async::CancellationToken token) override;

private:
    std::shared_ptr<data::ProgrammeDataService> dataService_;
};

} // namespace tavlo::viewmodels
