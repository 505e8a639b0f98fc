/*
 * Counts and finds RecordsD rows, and also counts the items an owner record holds. The two counts
 * hand back the task of ScalarAsync without awaiting it, while the lookups are coroutines that
 * await their query and return models. FindByLookupTextAsync can pass a found row's key on to the
 * further load given at construction, which then supplies the answer in place of the row.
 */
#include "core/data/LocalStore8.h"

#include "core/data/SqlNames.h"
#include "core/data/SqlText.h"

#include <fmt/format.h>

namespace tavlo::data {

using namespace names;

async::Task<std::int64_t> LocalStore8::RunStatementForKeyAsync(base::Guid key)
{
    // The second join requires the item row itself, so a membership whose item no longer exists is
    // not counted.
    const auto sql = fmt::format(
        "SELECT COUNT(*) FROM {0} INNER JOIN {1} ON {1}.{2} = {0}.Id INNER JOIN {3} ON {3}.Id = "
        "{1}.{4} WHERE {0}.Id = {5}",
        kOwners, kMemberships, kOwnerId, kChannels, kItemId, KeyLiteral(key));
    // The text is captured by value because this function returns without awaiting, and its locals
    // are gone once it has returned.
    auto query = [sql](Connection& connection) { return connection.Scalar(sql); };
    return ScalarAsync(std::move(query));
}

async::Task<std::int64_t> LocalStore8::RunFixedStatementAsync()
{
    auto query = [](Connection& connection) {
        return connection.Scalar("SELECT COUNT(*) FROM RecordsD WHERE Integer = 2");
    };
    return ScalarAsync(std::move(query));
}

async::Task<std::optional<models::ServiceRecordK>>
LocalStore8::FindByLookupTextAsync(std::optional<std::string> text,
                                   std::optional<std::int32_t> value, bool flag)
{
    // These copies are taken before the first suspension, so nothing after it reads a member of
    // the store.
    auto provider = provider_;
    auto mapper = mapper_;
    auto furtherLoad = furtherLoad_;
    auto query = [text](Connection& connection) {
        return TableQuery<StoredRecordD>(connection).WhereEqual(kText3, text).FirstOrNone();
    };
    auto row = co_await provider->RunAsync(std::move(query));
    if (!row)
        co_return std::nullopt;
    // Without the flag the stored row is the answer, and value is not used.
    if (!flag)
        co_return mapper->Map<models::ServiceRecordK>(*row);
    // Reached only with a matching row and the flag set, so a store built without a further load
    // still serves the other cases.
    if (!furtherLoad)
        throw std::logic_error("record " + row->Id.ToString() + ": no further load was given");
    auto loaded = co_await furtherLoad(row->Id, value, true);
    co_return loaded;
}

async::Task<std::vector<models::ServiceRecordK>> LocalStore8::GetValueTwoWithTextAsync()
{
    auto query = [](Connection& connection) {
        // Both conditions must hold: Integer is 2 and there is a Text3, the column
        // FindByLookupTextAsync searches.
        return TableQuery<StoredRecordD>(connection)
            .WhereEqual("Integer", std::int32_t{2})
            .Where(kText3, Compare::IsNotNull)
            .ToList();
    };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::optional<models::ServiceRecordK>> LocalStore8::FindForKeyAsync(base::Guid key)
{
    const auto sql =
        fmt::format("SELECT * FROM RecordsD WHERE {0} = {1} LIMIT 1", kKey, KeyLiteral(key));
    auto query = [sql](Connection& connection) {
        return connection.QueryFirst<StoredRecordD>(sql);
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<models::ServiceRecordK>> LocalStore8::GetAllOrderedAsync()
{
    auto query = [](Connection& connection) {
        return TableQuery<StoredRecordD>(connection)
            .OrderBy("LastTime", Order::Descending)
            .ToList();
    };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

} // namespace tavlo::data
