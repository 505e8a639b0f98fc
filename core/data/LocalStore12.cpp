/*
 * Looks up a single StoredRecordF row by its Kind column; no ordering is requested, so duplicates
 * of a kind are not told apart.
 */
#include "core/data/LocalStore12.h"

namespace tavlo::data {

async::Task<std::optional<models::ServiceRecordF>> LocalStore12::FindByKindAsync(std::int32_t kind)
{
    auto query = [kind](Connection& connection) {
        return TableQuery<StoredRecordF>(connection).WhereEqual("Kind", kind).FirstOrNone();
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

} // namespace tavlo::data
