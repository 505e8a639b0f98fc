/*
 * Each public method formats its statements from shared table and column names, sends them through
 * WriteAsync and calls PostWriteAsync once, after the last write. A write that throws, for example
 * because the database stays busy, skips the remaining statements and PostWriteAsync. Keys and
 * numbers are formatted into the SQL, whereas text is bound as a parameter.
 */
#include "core/data/DataServiceTasks.h"

#include "core/data/SqlNames.h"
#include "core/data/SqlText.h"

#include <fmt/format.h>

namespace tavlo::data {

using namespace names;

namespace {

constexpr const char* kSetText = "UPDATE {0} SET {1} = {2} WHERE {3} = {4}";
constexpr const char* kSetNumber = "UPDATE {0} SET {1} = {2} WHERE {3} = {4}";
// Slot {3} does not occur in the text, but the caller still passes a value for it; dropping that
// argument would shift {4} to {6}.
constexpr const char* kDeleteItems =
    "DELETE FROM {0} WHERE {1} IN (SELECT {2}.{4} FROM {2} WHERE {2}.{5} = {6})";
constexpr const char* kDeleteMemberships = "DELETE FROM {0} WHERE {1} = {2}";
constexpr const char* kDeleteRecord = "DELETE FROM {0} WHERE {1} = {2}";

} // namespace

async::Task<void> DataServiceTasks::WriteAsync(std::string sql, SqlArgs args)
{
    auto provider = provider_;
    auto work = [sql, args](Connection& connection) { return connection.Execute(sql, args); };
    co_await provider->RunWriteAsync(std::move(work));
}

async::Task<void> DataServiceTasks::SetTextAsync(models::ServiceRecordM model)
{
    if (!model.Id)
        co_return;
    // The value slot receives a question mark, so Text1 travels in args and quotes in it cannot
    // change the statement.
    const auto sql = fmt::format(kSetText, kOwners, kText1, "?", kKey, KeyLiteral(*model.Id));
    SqlArgs args{ToSqlValue(model.Text1)};
    co_await WriteAsync(sql, args);
    co_await PostWriteAsync();
}

async::Task<void> DataServiceTasks::SetFirstNumberAsync(base::Guid key, std::int32_t number)
{
    const auto sql = fmt::format(kSetNumber, kOwners, kInteger, number, kKey, KeyLiteral(key));
    SqlArgs args;
    co_await WriteAsync(sql, args);
    co_await PostWriteAsync();
}

async::Task<void> DataServiceTasks::SetSecondNumberAsync(base::Guid key, std::int32_t number)
{
    const auto sql = fmt::format(kSetNumber, kOwners, kFlag, number, kKey, KeyLiteral(key));
    SqlArgs args;
    co_await WriteAsync(sql, args);
    co_await PostWriteAsync();
}

async::Task<void> DataServiceTasks::DeleteWithDependentsAsync(base::Guid key)
{
    const auto keyText = KeyLiteral(key);
    const SqlArgs none;
    // Items go first because the subquery finds them through the membership rows, which the next
    // statement removes.
    const auto items =
        fmt::format(kDeleteItems, kChannels, kKey, kMemberships, kKey, kItemId, kOwnerId, keyText);
    co_await WriteAsync(items, none);
    const auto memberships = fmt::format(kDeleteMemberships, kMemberships, kOwnerId, keyText);
    co_await WriteAsync(memberships, none);
    const auto record = fmt::format(kDeleteRecord, kOwners, kKey, keyText);
    co_await WriteAsync(record, none);
    co_await PostWriteAsync();
}

} // namespace tavlo::data
