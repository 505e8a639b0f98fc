/*
 * Reads a status record by its kind straight from the store and writes one through the data
 * service, handing back what each answers.
 */
#include "core/viewmodels/stores/SyncStatusStore.h"

namespace tavlo::viewmodels {

SyncStatusStore::SyncStatusStore(std::shared_ptr<data::StatusStore> store,
                                 std::shared_ptr<StatusDataService> dataService)
    : store_(std::move(store)), dataService_(std::move(dataService))
{}

async::Task<std::optional<models::ServiceRecordA>>
SyncStatusStore::GetStatusAsync(std::int32_t kind, async::CancellationToken token)
{
    // The read checks the token itself, while the save passes it on to the data service.
    async::ThrowIfCancellationRequested(token);
    auto store = store_;
    auto found = co_await store->FindFirstByKindAsync(kind);
    co_return found;
}

async::Task<models::ServiceRecordA> SyncStatusStore::SaveStatusAsync(models::ServiceRecordA record,
                                                                     async::CancellationToken token,
                                                                     bool notify)
{
    // The local copy keeps the service alive across the await, even if this object goes meanwhile.
    auto dataService = dataService_;
    auto saved = co_await dataService->SaveAsync(std::move(record), token, notify);
    co_return saved;
}

} // namespace tavlo::viewmodels
