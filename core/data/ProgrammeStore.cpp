#include "core/data/ProgrammeStore.h"

#include "core/data/SqlText.h"

#include <stdexcept>

namespace tavlo::data {
namespace {

constexpr const char* kL1 = "SELECT * FROM Programmes WHERE Text1 = ?";
constexpr const char* kL2 = " AND Start <= ?";
constexpr const char* kL3 = " AND Stop > ?";
constexpr const char* kL4 = " AND Start >= ?";
constexpr const char* kL5 = " ORDER BY Start";
constexpr const char* kL6 = " AND Stop > ?";
constexpr const char* kL7 = " AND Start < ?";
constexpr const char* kL8 = "SELECT COUNT(*) FROM Programmes WHERE Text1 = ?";
constexpr const char* kL9 = "SELECT DISTINCT Programmes.Text1 FROM Programmes";
constexpr const char* kL10 = " INNER JOIN Channels ON Channels.Text4 = Programmes.Text1";
constexpr const char* kL11 = " WHERE Programmes.Start >= ?";
constexpr const char* kL12 = "";
constexpr const char* kL13 = " AND Channels.OwnerKey = ";

} // namespace

SqlValue ProgrammeStore::DateBound(base::DateTime value) const
{
    if (!options_->StoreDatesAsTicks())
        throw std::invalid_argument("dates stored as text are not supported");
    return ToSqlValue(value);
}

async::Task<std::vector<ProgrammeEntity>> ProgrammeStore::RowsAsync(std::string sql, SqlArgs args)
{
    auto provider = provider_;
    auto query = [sql, args](Connection& connection) {
        return connection.Query<ProgrammeEntity>(sql, args);
    };
    auto rows = co_await provider->RunAsync(std::move(query));
    co_return rows;
}

async::Task<std::optional<base::DateTime>> ProgrammeStore::GetFirstUpdateTimeAsync()
{
    auto provider = provider_;
    auto query = [](Connection& connection) {
        return TableQuery<ProgrammeEntity>(connection)
            .OrderBy("UpdatedAt", Order::Descending)
            .FirstOrNone();
    };
    auto row = co_await provider->RunAsync(std::move(query));
    if (!row)
        co_return std::nullopt;
    co_return row->UpdatedAt;
}

async::Task<std::optional<ProgrammeStore::Model>>
ProgrammeStore::GetOnNowAsync(std::optional<std::string> channel)
{
    const auto now = DateBound(clock_->UtcNow());
    auto mapper = mapper_;
    const std::string sql = std::string(kL1) + kL2 + kL3 + kL5 + " LIMIT 1";
    SqlArgs args{ToSqlValue(channel), now, now};
    auto rows = co_await RowsAsync(sql, args);
    if (rows.empty())
        co_return std::nullopt;
    co_return mapper->Map<Model>(rows.front());
}

async::Task<std::optional<ProgrammeStore::Model>>
ProgrammeStore::GetFromNowAsync(std::optional<std::string> channel)
{
    const auto now = DateBound(clock_->UtcNow());
    auto mapper = mapper_;
    const std::string sql = std::string(kL1) + kL4 + kL5 + " LIMIT 1";
    SqlArgs args{ToSqlValue(channel), now};
    auto rows = co_await RowsAsync(sql, args);
    if (rows.empty())
        co_return std::nullopt;
    co_return mapper->Map<Model>(rows.front());
}

async::Task<std::vector<ProgrammeStore::Model>>
ProgrammeStore::GetForTodayAsync(std::optional<std::string> channel)
{
    const auto today = DateBound(clock_->UtcNow().LocalMidnightUtc());
    const auto tomorrow = DateBound(clock_->UtcNow().AddDays(1.0).LocalMidnightUtc());
    auto mapper = mapper_;
    const std::string sql = std::string(kL1) + kL6 + kL7 + kL5;
    SqlArgs args{ToSqlValue(channel), today, tomorrow};
    auto rows = co_await RowsAsync(sql, args);
    co_return mapper->MapList<Model>(rows);
}

async::Task<std::int64_t> ProgrammeStore::CountForTodayAsync(std::optional<std::string> channel)
{
    const auto today = DateBound(clock_->UtcNow().LocalMidnightUtc());
    const auto tomorrow = DateBound(clock_->UtcNow().AddDays(1.0).LocalMidnightUtc());
    const std::string sql = std::string(kL8) + kL4 + kL7;
    SqlArgs args{ToSqlValue(channel), today, tomorrow};
    auto query = [sql, args](Connection& connection) { return connection.Scalar(sql, args); };
    return ScalarAsync(std::move(query));
}

async::Task<std::int64_t> ProgrammeStore::CountNext23HoursAsync(std::optional<std::string> channel)
{
    const auto start = clock_->UtcNow();
    const std::string sql = std::string(kL8) + kL4 + kL7;
    SqlArgs args{ToSqlValue(channel), DateBound(start), DateBound(start.AddHours(23.0))};
    auto query = [sql, args](Connection& connection) { return connection.Scalar(sql, args); };
    return ScalarAsync(std::move(query));
}

async::Task<std::vector<std::string>>
ProgrammeStore::GetTextsFromDateAsync(base::DateTime date, std::optional<base::Guid> key)
{
    std::string sql = kL9;
    if (key)
        sql += kL10;
    sql += kL11;
    sql += kL12;
    if (key)
        sql += kL13 + KeyLiteral(*key);
    sql += " ORDER BY Programmes.Text1";
    SqlArgs args{DateBound(date)};
    auto provider = provider_;
    auto query = [sql, args](Connection& connection) {
        std::vector<std::string> texts;
        connection.ForEachRow(sql, args, [&texts](const Statement& row) {
            if (!row.IsNull(0))
                texts.push_back(row.GetText(0));
        });
        return texts;
    };
    auto texts = co_await provider->RunAsync(std::move(query));
    co_return texts;
}

async::Task<std::int64_t> ProgrammeStore::CountAsync()
{
    auto query = [](Connection& connection) {
        return TableQuery<ProgrammeEntity>(connection).Count();
    };
    return ScalarAsync(std::move(query));
}

} // namespace tavlo::data
