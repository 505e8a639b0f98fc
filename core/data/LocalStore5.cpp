/*
 * Looks up rows of the Downloads table with SQL text and gives them back as models, or as a yes or
 * no. A method puts its statement in a lambda that takes a Connection and awaits the StoreBase
 * helper for the shape it needs: ScalarAsync for a count, ListAsync for rows, FirstAsync for a
 * single one. Texts from the caller are bound as arguments, while the states are fixed numbers in
 * the statements.
 */
#include "core/data/LocalStore5.h"

#include "core/data/SqlNames.h"

#include <fmt/format.h>

namespace tavlo::data {
namespace {

// Starts with a space because it is appended straight after a "?" placeholder; LIMIT has to follow
// it.
constexpr const char* kClosing = " ORDER BY rowid";
constexpr const char* kTextStatement1 = "SELECT COUNT(*) FROM Downloads WHERE Text1 = ?";
constexpr const char* kTextStatement2 = "SELECT * FROM Downloads WHERE Text1 = ?";
constexpr const char* kTextStatement3 = "SELECT * FROM Downloads WHERE Text1 = ?";
constexpr const char* kStateTemplate =
    "SELECT * FROM {0} WHERE {1} = {2} OR {3} = {4} ORDER BY rowid";
// Rows without a start are filtered out here, since SQLite sorts nulls first in ascending order
// and would put them ahead of the soonest download.
constexpr const char* kStatementA =
    "SELECT * FROM Downloads WHERE ScheduledStart IS NOT NULL ORDER BY ScheduledStart";
constexpr const char* kStatementB = "SELECT * FROM Downloads WHERE State = 3 ORDER BY rowid";

std::vector<DownloadEntity> Rows(Connection& connection, const std::string& sql,
                                 const SqlArgs& args)
{
    return connection.Query<DownloadEntity>(sql, args);
}

} // namespace

async::Task<bool> LocalStore5::HasDownloadWithTextAsync(std::optional<std::string> text)
{
    const std::string sql = std::string(kTextStatement1) + kClosing;
    // An absent text is bound as an empty one, so it finds rows whose Text1 is empty, not rows
    // where it is null.
    SqlArgs args{ToSqlValue(text.value_or(std::string()))};
    auto query = [sql, args](Connection& connection) { return connection.Scalar(sql, args); };
    const std::int64_t count = co_await ScalarAsync(std::move(query));
    co_return count > 0;
}

async::Task<std::vector<models::DownloadModel>>
LocalStore5::GetDownloadsWithTextAsync(std::optional<std::string> text)
{
    const std::string sql = std::string(kTextStatement2) + kClosing;
    SqlArgs args{ToSqlValue(text.value_or(std::string()))};
    auto query = [sql, args](Connection& connection) { return Rows(connection, sql, args); };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<models::DownloadModel>> LocalStore5::GetDownloadsInStatesAsync()
{
    // The two numbers fill {2} and {4}, giving a filter for state 2 or state 1; rows of both
    // states come back mixed, in rowid order.
    const auto sql =
        fmt::format(kStateTemplate, names::kDownloads, names::kState, 2, names::kState, 1);
    auto query = [sql](Connection& connection) { return Rows(connection, sql, {}); };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<models::DownloadModel>> LocalStore5::GetDownloadsByStatementAAsync()
{
    auto query = [](Connection& connection) { return Rows(connection, kStatementA, {}); };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<models::DownloadModel>> LocalStore5::GetDownloadsByStatementBAsync()
{
    auto query = [](Connection& connection) { return Rows(connection, kStatementB, {}); };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::optional<models::DownloadModel>>
LocalStore5::FindDownloadWithTextAsync(std::optional<std::string> text)
{
    // With several matches the lowest rowid wins, which is the row GetDownloadsWithTextAsync would
    // list first.
    const std::string sql = std::string(kTextStatement3) + kClosing + " LIMIT 1";
    SqlArgs args{ToSqlValue(text.value_or(std::string()))};
    auto query = [sql, args](Connection& connection) {
        return connection.QueryFirst<DownloadEntity>(sql, args);
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

} // namespace tavlo::data
