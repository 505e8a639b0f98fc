/*
 * Finds one RecordsC row by text or by title and returns it as a model. The text lookup reads
 * twice, first the key and then the row, while the title lookup reads the whole row at once.
 */
#include "core/data/LocalStore7.h"

namespace tavlo::data {

async::Task<std::optional<models::ServiceRecordC>>
LocalStore7::FindRecordByTextAsync(std::optional<std::string> text)
{
    auto provider = provider_;
    SqlArgs args{ToSqlValue(text.value_or(std::string()))};
    auto lookup = [args](Connection& connection) {
        // Only Id is selected, so no other field of these rows may be relied on.
        return connection.Query<StoredRecordC>(
            "SELECT Id FROM RecordsC WHERE Text1 = ? ORDER BY rowid", args);
    };
    auto rows = co_await provider->RunAsync(std::move(lookup));
    if (rows.empty())
        co_return std::nullopt;
    const auto key = rows.front().Id;
    auto load = [key](Connection& connection) { return connection.Find<StoredRecordC>(key); };
    auto result = co_await FirstAsync(std::move(load));
    co_return result;
}

async::Task<std::optional<models::ServiceRecordC>>
LocalStore7::FindRecordByTitleAsync(std::string title)
{
    // Without this check an empty title would find the first row whose Text2 is empty.
    if (title.empty())
        co_return std::nullopt;
    SqlArgs args{ToSqlValue(std::optional<std::string>(std::move(title)))};
    auto lookup = [args](Connection& connection) {
        return connection.Query<StoredRecordC>(
            "SELECT * FROM RecordsC WHERE Text2 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1", args);
    };
    auto rows = co_await ListAsync(std::move(lookup));
    if (rows.empty())
        co_return std::nullopt;
    co_return std::move(rows.front());
}

} // namespace tavlo::data
