/*
 * Reads a guide window out of the database in three steps: wait for the due guides to refresh, run
 * one parameterised query over the asked keys, map the rows to programme models. The refresh has
 * to finish before the query starts, or the answer would lack what it has just stored.
 */
#include "core/viewmodels/guide/LocalGuideFetcher.h"

#include "core/app/guide/GuideRefresher.h"
#include "core/data/DatabaseProvider.h"
#include "core/data/Entities.h"
#include "core/data/Mapper.h"
#include "core/data/SqlNames.h"

namespace tavlo::viewmodels {

LocalGuideFetcher::LocalGuideFetcher(std::shared_ptr<app::GuideRefresher> refresher,
                                     std::shared_ptr<data::DatabaseProvider> database,
                                     std::shared_ptr<data::Mapper> mapper)
    : refresher_(std::move(refresher)), database_(std::move(database)), mapper_(std::move(mapper))
{}

async::Task<std::optional<GuideFetchResponse>>
LocalGuideFetcher::FetchGuideAsync(std::vector<std::string> guideKeys, base::DateTime from,
                                   base::DateTime to, async::CancellationToken token)
{
    // Copied into the coroutine's frame, so what runs after a suspension does not depend on the
    // fetcher still being there.
    auto refresher = refresher_;
    auto database = database_;
    auto mapper = mapper_;
    co_await refresher->RefreshDueAsync(token);
    // Checked after the refresh, so a call without keys still updates due guides; it answers an
    // empty list, not nullopt.
    if (guideKeys.empty())
        co_return GuideFetchResponse{std::vector<models::ProgrammeModel>()};
    // Both comparisons are strict: for a window of 18:00 to 20:00, a programme of 17:30 to 18:30
    // is in, while one of 17:30 to 18:00 or one starting at 20:00 is out.
    std::string sql = std::string("SELECT * FROM ") + data::names::kProgrammes +
                      " WHERE Stop > ? AND Start < ? AND Text1 IN (";
    data::SqlArgs args{data::ToSqlValue(from), data::ToSqlValue(to)};
    // Adds one placeholder and one argument per key, in step; three keys give "?, ?, ?" and five
    // arguments, the two times first as in the text.
    for (std::size_t i = 0; i < guideKeys.size(); ++i) {
        sql += i == 0 ? "?" : ", ?";
        args.push_back(data::ToSqlValue(guideKeys[i]));
    }
    sql += ") ORDER BY Text1, Start";
    // Named first: GCC 12 destroys a lambda written inside a co_await expression twice.
    auto query = [sql, args](data::Connection& connection) {
        return connection.Query<data::ProgrammeEntity>(sql, args);
    };
    auto rows = co_await database->RunAsync(std::move(query));
    co_return GuideFetchResponse{mapper->MapList<models::ProgrammeModel>(rows)};
}

} // namespace tavlo::viewmodels
