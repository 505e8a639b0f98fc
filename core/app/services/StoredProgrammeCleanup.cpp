/*
 * Deletes ended entries in one write through the database provider and keeps the number removed
 * for LastRemovedCount.
 */
#include "core/app/services/StoredProgrammeCleanup.h"

#include "core/data/DatabaseProvider.h"
#include "core/data/SqlNames.h"
#include "core/data/SqlValue.h"

namespace tavlo::app {

StoredProgrammeCleanup::StoredProgrammeCleanup(std::shared_ptr<data::DatabaseProvider> provider)
    : provider_(std::move(provider))
{}

async::Task<void> StoredProgrammeCleanup::RemoveEndedBeforeAsync(base::DateTime cutoff,
                                                                 async::CancellationToken token,
                                                                 bool notify)
{
    (void)notify;
    // The token is looked at only here, before the write starts; it is not passed on.
    async::ThrowIfCancellationRequested(token);
    auto provider = provider_;
    // The comparison is strict: an entry that stops exactly at the cutoff stays.
    const std::string sql =
        std::string("DELETE FROM ") + data::names::kProgrammes + " WHERE Stop < ?";
    auto work = [sql, cutoff](data::Connection& connection) {
        return static_cast<std::int64_t>(connection.Execute(sql, {data::ToSqlValue(cutoff)}));
    };
    lastRemoved_ = co_await provider->RunWriteAsync(std::move(work));
}

} // namespace tavlo::app
