/*
 * Reads the programme rows that start at or after a given moment, earliest first, and maps them to
 * models.
 */
#include "core/data/ProgrammeDataService.h"

#include <stdexcept>

namespace tavlo::data {

async::Task<std::vector<models::ProgrammeModel>>
ProgrammeDataService::GetProgrammeRowsForDateAsync(base::DateTime date)
{
    // The bound is compared with Start inside SQL, so a database that keeps dates as text is
    // refused before querying.
    if (!options_->StoreDatesAsTicks())
        throw std::invalid_argument("dates stored as text are not supported");
    auto provider = provider_;
    auto mapper = mapper_;
    SqlArgs args{ToSqlValue(date)};
    auto query = [args](Connection& connection) {
        return connection.Query<ProgrammeEntity>(
            "SELECT * FROM Programmes WHERE Start >= ? ORDER BY Start", args);
    };
    auto rows = co_await provider->RunAsync(std::move(query));
    co_return mapper->MapList<models::ProgrammeModel>(rows);
}

} // namespace tavlo::data
