/*
 * Tells whether a text is stored by counting the RecordsB rows equal to it, so duplicates also
 * give true.
 */
#include "core/data/LocalStore6.h"

namespace tavlo::data {

async::Task<bool> LocalStore6::HasTextAsync(std::optional<std::string> text)
{
    // Bound without an empty-text fallback, so none does not find empty texts.
    SqlArgs args{ToSqlValue(text)};
    auto query = [args](Connection& connection) {
        return connection.Scalar("SELECT COUNT(*) FROM RecordsB WHERE Text = ?", args);
    };
    const std::int64_t count = co_await ScalarAsync(std::move(query));
    co_return count > 0;
}

} // namespace tavlo::data
