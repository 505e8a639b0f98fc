/*
 * Asks two questions of the SectionEntity table, the newest UpdatedAt and the number of rows, each
 * as a TableQuery inside a lambda that is run on a Connection.
 */
#include "core/data/LocalStore4.h"

namespace tavlo::data {

async::Task<std::optional<base::DateTime>> LocalStore4::GetFirstUpdateTimeAsync()
{
    auto provider = provider_;
    auto query = [](Connection& connection) {
        return TableQuery<SectionEntity>(connection)
            .OrderBy("UpdatedAt", Order::Descending)
            .FirstOrNone();
    };
    auto row = co_await provider->RunAsync(std::move(query));
    if (!row)
        co_return std::nullopt;
    // UpdatedAt may itself be none: the first row has no time only when no row has one.
    co_return row->UpdatedAt;
}

async::Task<std::int64_t> LocalStore4::CountAsync()
{
    auto query = [](Connection& connection) {
        return TableQuery<SectionEntity>(connection).Count();
    };
    return ScalarAsync(std::move(query));
}

} // namespace tavlo::data
