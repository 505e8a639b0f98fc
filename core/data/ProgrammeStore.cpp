/*
 * Answers questions about programme rows by channel reference and time: what is on, what comes
 * next, the day's entries, counts, and which references have entries. The methods join SQL from
 * shared fragments, turn times into arguments through DateBound and hand the query to the
 * provider, entries going through RowsAsync and counts through ScalarAsync. Entries are mapped to
 * models after the query has returned.
 */
#include "core/data/ProgrammeStore.h"

#include "core/data/SqlText.h"
#include "platform/base/LocalDay.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace tavlo::data {
namespace {

// The fragments are joined in different combinations, so those that continue a statement begin
// with a space. Question marks are filled by position: a method's arguments have to follow the
// order in which it joins the fragments.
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
constexpr const char* kManyChannels = "SELECT * FROM Programmes WHERE Text1 IN (";
constexpr const char* kByChannelAndStart = " ORDER BY Text1, Start";
// Channel references bound per statement, well under SQLite's argument limit.
constexpr std::size_t kChannelsPerStatement = 500;

} // namespace

// Ticks compare as numbers in time order. Text dates would not compare that way with the same
// bound, so they are refused before a query runs.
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

// Sorts by UpdatedAt descending, so the time returned is the most recent one; an empty table gives
// none.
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

// A programme from 10:00 to 11:00 matches at 10:00 sharp but no longer at 11:00. When several
// overlap, the one that started earliest is returned.
async::Task<std::optional<ProgrammeStore::Model>>
ProgrammeStore::GetOnNowAsync(std::optional<std::string> channel)
{
    const auto now = DateBound(clock_->UtcNow());
    auto mapper = mapper_;
    const std::string sql = std::string(kL1) + kL2 + kL3 + kL5 + " LIMIT 1";
    // The same moment is bound twice, once for Start and once for Stop.
    SqlArgs args{ToSqlValue(channel), now, now};
    auto rows = co_await RowsAsync(sql, args);
    if (rows.empty())
        co_return std::nullopt;
    co_return mapper->Map<Model>(rows.front());
}

// A programme already running is passed over, while one that starts exactly now is still found.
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

// Selects by overlap with the local day. A programme from 23:30 to 00:30 is listed on both days;
// one that ends exactly at midnight belongs only to the day before.
async::Task<std::vector<ProgrammeStore::Model>>
ProgrammeStore::GetForTodayAsync(std::optional<std::string> channel)
{
    const auto day = base::LocalDay::Containing(clock_->UtcNow());
    const auto today = DateBound(day.StartUtc);
    const auto tomorrow = DateBound(day.EndUtc);
    auto mapper = mapper_;
    const std::string sql = std::string(kL1) + kL6 + kL7 + kL5;
    SqlArgs args{ToSqlValue(channel), today, tomorrow};
    auto rows = co_await RowsAsync(sql, args);
    co_return mapper->MapList<Model>(rows);
}

async::Task<std::vector<std::vector<ProgrammeStore::Model>>>
ProgrammeStore::GetForTodayAsync(std::vector<std::optional<std::string>> channels)
{
    // Read once for the whole call, so the statements agree on the day even when midnight passes
    // between them.
    const auto day = base::LocalDay::Containing(clock_->UtcNow());
    const auto today = DateBound(day.StartUtc);
    const auto tomorrow = DateBound(day.EndUtc);
    // Where each reference's entries go; a reference asked for twice gets them twice.
    std::unordered_map<std::string, std::vector<std::size_t>> slots;
    // For the channels a, none, a, b this holds a and b, with the slots 0 and 2 for a and 3 for b.
    // Place 1 of the result stays an empty list.
    std::vector<std::string> references;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (!channels[i])
            continue;
        auto& slot = slots[*channels[i]];
        // An empty slot means the reference is seen for the first time, so it is bound once
        // however often it was asked for.
        if (slot.empty())
            references.push_back(*channels[i]);
        slot.push_back(i);
    }
    std::vector<std::vector<Model>> result(channels.size());
    auto mapper = mapper_;
    // 1200 references make three statements of 500, 500 and 200. Each reference is in exactly one
    // of them, so its entries arrive together and in order of Start.
    for (std::size_t start = 0; start < references.size(); start += kChannelsPerStatement) {
        const std::size_t end = std::min(references.size(), start + kChannelsPerStatement);
        std::string sql = kManyChannels;
        SqlArgs args;
        // Two more than the references, for the bounds of the day.
        args.reserve(end - start + 2);
        for (std::size_t i = start; i < end; ++i) {
            sql += i == start ? "?" : ",?";
            args.emplace_back(references[i]);
        }
        sql += std::string(")") + kL6 + kL7 + kByChannelAndStart;
        args.push_back(today);
        args.push_back(tomorrow);
        auto rows = co_await RowsAsync(std::move(sql), std::move(args));
        for (auto& row : rows) {
            const auto found = row.Text1 ? slots.find(*row.Text1) : slots.end();
            if (found == slots.end())
                continue;
            auto model = mapper->Map<Model>(row);
            // The repeated places get copies first. The move into the first place has to come
            // last, because it gives the model away.
            for (std::size_t i = 1; i < found->second.size(); ++i)
                result[found->second[i]].push_back(model);
            result[found->second.front()].push_back(std::move(model));
        }
    }
    co_return result;
}

// Counts programmes that start within the day. One that runs over from yesterday is listed by
// GetForTodayAsync but is not part of this number.
async::Task<std::int64_t> ProgrammeStore::CountForTodayAsync(std::optional<std::string> channel)
{
    const auto day = base::LocalDay::Containing(clock_->UtcNow());
    const auto today = DateBound(day.StartUtc);
    const auto tomorrow = DateBound(day.EndUtc);
    const std::string sql = std::string(kL8) + kL4 + kL7;
    SqlArgs args{ToSqlValue(channel), today, tomorrow};
    // Captured by value because this method is not a coroutine: its locals are gone once it has
    // returned the task.
    auto query = [sql, args](Connection& connection) { return connection.Scalar(sql, args); };
    return ScalarAsync(std::move(query));
}

// At 10:00 the window reaches to 09:00 the next day, that end excluded. A programme already
// running is not counted.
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
    // The join can yield a reference once for each channel that uses it; DISTINCT folds these into
    // one.
    if (key)
        sql += kL10;
    sql += kL11;
    sql += kL12;
    // The key becomes part of the statement's text, so the date is the only bound argument with or
    // without it.
    if (key)
        sql += kL13 + KeyLiteral(*key);
    sql += " ORDER BY Programmes.Text1";
    SqlArgs args{DateBound(date)};
    auto provider = provider_;
    auto query = [sql, args](Connection& connection) {
        std::vector<std::string> texts;
        connection.ForEachRow(sql, args, [&texts](const Statement& row) {
            // Entries without a reference are left out of the answer.
            if (!row.IsNull(0))
                texts.push_back(row.GetText(0));
        });
        return texts;
    };
    auto texts = co_await provider->RunAsync(std::move(query));
    co_return texts;
}

// Counts the whole table, regardless of channel and time.
async::Task<std::int64_t> ProgrammeStore::CountAsync()
{
    auto query = [](Connection& connection) {
        return TableQuery<ProgrammeEntity>(connection).Count();
    };
    return ScalarAsync(std::move(query));
}

} // namespace tavlo::data
