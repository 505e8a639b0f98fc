/*
 * Hands the collected guide entries to the programme data service in one call.
 */
#include "core/viewmodels/stores/GuideEntryStore.h"

namespace tavlo::viewmodels {

GuideEntryStore::GuideEntryStore(std::shared_ptr<data::ProgrammeDataService> dataService)
    : dataService_(std::move(dataService))
{}

async::Task<void> GuideEntryStore::StoreEntriesAsync(std::vector<SyncEntry> entries,
                                                     async::CancellationToken token)
{
    // The coroutine's own copy keeps the service alive during the write.
    auto dataService = dataService_;
    co_await dataService->SaveAllAsync(std::move(entries), token);
}

} // namespace tavlo::viewmodels
