/*
 * Reads downloads by state straight from the connection on the task pool, and cancels them by text
 * through the provider's exclusive write path, which throws when the database stays busy.
 */
#include "core/data/DownloadDataService.h"

#include "core/data/SqlNames.h"
#include "platform/async/RunOn.h"

#include <fmt/format.h>

namespace tavlo::data {

async::Task<std::vector<models::DownloadModel>> DownloadDataService::GetDownloadRowsInStatesAsync()
{
    auto provider = provider_;
    auto mapper = mapper_;
    // The statement has no ORDER BY, so callers cannot rely on the order of the rows.
    const auto sql =
        fmt::format("SELECT * FROM {0} WHERE {1} = {2} OR {3} = {4} OR {5} = {6}",
                    names::kDownloads, names::kState, 4, names::kState, 1, names::kState, 2);
    auto query = [provider, sql] {
        return provider->GetWriteConnection().Query<DownloadEntity>(sql);
    };
    auto rows = co_await async::RunOnPool(std::move(query));
    co_return mapper->MapList<models::DownloadModel>(rows);
}

async::Task<void> DownloadDataService::RunDownloadStatementAsync(std::optional<std::string> value)
{
    auto provider = provider_;
    SqlArgs args{ToSqlValue(value)};
    auto work = [args](Connection& connection) {
        // Rows already in state 4 match again and stay as they are; a NULL state fails the
        // comparison and is left alone.
        return connection.Execute("UPDATE Downloads SET State = 4 WHERE Text1 = ? AND State <> 3",
                                  args);
    };
    co_await provider->RunWriteAsync(std::move(work));
    co_await PostWriteAsync();
}

} // namespace tavlo::data
