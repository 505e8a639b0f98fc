/*
 * Two thin coroutines over a store and a writer: a read asks the store by kind, a save hands the
 * whole batch to the writer.
 */
#include "core/app/services/SettingsRecordsStore.h"

#include "core/data/LocalStore12.h"

namespace tavlo::app {

SettingsRecordsStore::SettingsRecordsStore(std::shared_ptr<data::LocalStore12> store,
                                           std::shared_ptr<RecordWriter> writer)
    : store_(std::move(store)), writer_(std::move(writer))
{}

async::Task<std::optional<models::ServiceRecordF>>
SettingsRecordsStore::GetRecordAsync(std::int32_t kind, async::CancellationToken token)
{
    async::ThrowIfCancellationRequested(token);
    // The coroutine takes its own reference, so the store outlives the await even if this object
    // is destroyed meanwhile.
    auto store = store_;
    co_return co_await store->FindByKindAsync(kind);
}

async::Task<void>
SettingsRecordsStore::SaveRecordsAsync(std::vector<models::ServiceRecordF> records,
                                       async::CancellationToken token)
{
    auto writer = writer_;
    co_await writer->SaveAllAsync(std::move(records), token);
}

} // namespace tavlo::app
