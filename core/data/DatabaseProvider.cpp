/*
 * Turns the false answer of a busy provider into a DatabaseBusyError, so callers of ExecuteAsync
 * cannot mistake skipped work for finished work.
 */
#include "core/data/DatabaseProvider.h"

namespace tavlo::data {

async::Task<void> DatabaseProvider::ExecuteAsync(std::function<void(Connection&)> work)
{
    const bool ran = co_await TryRunExclusiveAsync(std::move(work));
    if (!ran)
        ThrowBusy();
}

void DatabaseProvider::ThrowBusy() const
{
    throw DatabaseBusyError(
        "the database stayed busy beyond its wait limit; the write was not made");
}

} // namespace tavlo::data
