/*
 * Finds single StoredRecordA rows, by Integer2 alone or by Integer2 and Text together. Both
 * methods run a filtered query through FirstAsync and request no ordering, so which of several
 * matching rows comes back is left open.
 */
#include "core/data/LocalStore2.h"

namespace tavlo::data {

async::Task<std::optional<models::ServiceRecordA>>
LocalStore2::FindFirstByKindAsync(std::int32_t kind)
{
    auto query = [kind](Connection& connection) {
        return TableQuery<StoredRecordA>(connection).WhereEqual("Integer2", kind).FirstOrNone();
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

async::Task<std::optional<models::ServiceRecordA>>
LocalStore2::FindFirstByKindAndTextAsync(std::optional<std::string> text, std::int32_t kind)
{
    auto query = [kind, text](Connection& connection) {
        return TableQuery<StoredRecordA>(connection)
            .WhereEqual("Integer2", kind)
            .WhereEqual("Text", text)
            .FirstOrNone();
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

} // namespace tavlo::data
