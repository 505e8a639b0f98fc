/*
 * Reads owner records and counts or searches them by the kind of item they hold, a fact reached
 * only through the Memberships rows between Owners and Channels. The SQL text is built first, and
 * a closure holding a copy of it then runs on the connection. Kinds and single keys are written
 * into the text as literals, while search text, column values and the JSON list of item keys are
 * bound. GetHoldingsAsync differs from the rest: it runs two statements in one provider call and
 * pairs their rows in memory.
 */
#include "core/data/LocalStore11.h"

#include "core/data/SqlNames.h"
#include "core/data/SqlText.h"

#include <fmt/format.h>

#include <unordered_map>

namespace tavlo::data {

using namespace names;

namespace {

// Counts joined membership rows, not distinct items: two rows linking the same item to the same
// record would count as two.
constexpr const char* kS1 = "SELECT COUNT(*) FROM {0} INNER JOIN {1} ON {1}.Id = {0}.{2} WHERE "
                            "{0}.OwnerId = {3} AND {1}.{4} = {5}";
// The subquery keeps an owner record single however many of its items match; a plain join would
// repeat it for each one.
constexpr const char* kS2 = "SELECT * FROM Owners WHERE Id IN (SELECT {0}.OwnerId FROM {0} INNER "
                            "JOIN {1} ON {1}.{3} = {0}.{2} WHERE {1}.{4} = {5})";
// There is no ORDER BY before LIMIT 1, so when several owner records hold the item, which one
// comes back is not fixed.
constexpr const char* kS3 = "SELECT {0}.* FROM Owners AS {0} INNER JOIN {1} ON {1}.OwnerId = "
                            "{0}.{2} WHERE {1}.{3} = {4} LIMIT 1";
// Appended after the closing parenthesis of kS2's subquery, so it tests the owner record's own
// column and not the membership row's.
constexpr const char* kL3 = " AND {0} = {1}";
constexpr const char* kL4 = " ORDER BY Text1";
constexpr const char* kL7 = "SELECT * FROM Owners";
constexpr const char* kL8 = " WHERE {0} = {1}";
constexpr const char* kL9 = " ";
constexpr const char* kL10 = "AND";
constexpr const char* kL11 = "WHERE";
constexpr const char* kL12 = " Text1 LIKE ";
constexpr const char* kL13 = " ESCAPE '\\'";
constexpr const char* kL14 =
    " AND Id IN (SELECT Memberships.OwnerId FROM Memberships INNER JOIN "
    "Channels ON Channels.Id = Memberships.ItemId WHERE Channels.{0} = {1}";
constexpr const char* kL15 = ")";

} // namespace

async::Task<std::int64_t> LocalStore11::RunStatementForKeyAndKindAsync(base::Guid key, Kind kind)
{
    const auto sql = fmt::format(kS1, kMemberships, kChannels, kItemId, KeyLiteral(key),
                                 kContentKind, models::ToInt(kind));
    auto query = [sql](Connection& connection) { return connection.Scalar(sql); };
    return ScalarAsync(std::move(query));
}

async::Task<std::vector<LocalStore11::Model>>
LocalStore11::GetByKindAsync(Kind kind, std::optional<base::Guid> owner)
{
    std::string sql =
        fmt::format(kS2, kMemberships, kChannels, kItemId, kKey, kContentKind, models::ToInt(kind));
    if (owner)
        sql += fmt::format(kL3, kOwnerId, KeyLiteral(*owner));
    sql += kL4;
    auto query = [sql](Connection& connection) { return connection.Query<StoredRecordE>(sql); };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

// The pieces must be added in this order. With an owner the text reads SELECT * FROM Owners WHERE,
// the owner condition, AND Text1 LIKE ?, the ESCAPE clause, the membership subquery and the
// ordering; without one, Text1 LIKE follows WHERE directly.
std::string LocalStore11::BuildSearchStatement(Kind kind, std::optional<base::Guid> owner)
{
    std::string sql = kL7;
    if (owner)
        sql += fmt::format(kL8, kOwnerId, KeyLiteral(*owner));
    sql += kL9;
    sql += owner ? kL10 : kL11;
    sql += kL12;
    // The statement's one bound parameter. SearchByTextAsync supplies exactly one argument, so a
    // further ? would need a further entry there.
    sql += "?";
    sql += kL13;
    sql += fmt::format(kL14, kContentKind, models::ToInt(kind));
    sql += kL15;
    sql += kL4;
    return sql;
}

async::Task<std::vector<LocalStore11::Model>>
LocalStore11::SearchByTextAsync(std::optional<std::string> text, Kind kind,
                                std::optional<base::Guid> owner)
{
    const auto sql = BuildSearchStatement(kind, owner);
    SqlArgs args{ContainsPattern(text)};
    auto query = [sql, args](Connection& connection) {
        return connection.Query<StoredRecordE>(sql, args);
    };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<LocalStore11::Model>>
LocalStore11::SearchByTextKindZeroAsync(std::optional<std::string> text,
                                        std::optional<base::Guid> owner)
{
    return SearchByTextAsync(std::move(text), Kind::Live, owner);
}

async::Task<std::vector<LocalStore11::Model>>
LocalStore11::SearchByTextKindOneAsync(std::optional<std::string> text,
                                       std::optional<base::Guid> owner)
{
    return SearchByTextAsync(std::move(text), Kind::Film, owner);
}

async::Task<std::vector<LocalStore11::Model>>
LocalStore11::SearchByTextKindTwoAsync(std::optional<std::string> text,
                                       std::optional<base::Guid> owner)
{
    return SearchByTextAsync(std::move(text), Kind::Series, owner);
}

async::Task<std::optional<LocalStore11::Model>> LocalStore11::FindRecordForKeyAsync(base::Guid key)
{
    const auto sql = fmt::format(kS3, kOwners, kMemberships, kKey, kItemId, KeyLiteral(key));
    auto query = [sql](Connection& connection) {
        return connection.QueryFirst<StoredRecordE>(sql);
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<LocalStore11::Holding>>
LocalStore11::GetHoldingsAsync(std::vector<base::Guid> items)
{
    std::vector<Holding> holdings;
    // With no items there is nothing to ask, so the database is not touched.
    if (items.empty())
        co_return holdings;
    // The keys travel as one JSON array, so the statement stays the same for any number of them.
    std::string keys = "[";
    // Two items give ["a","b"]: the first opens with a bare quote, later ones with a comma before
    // it.
    for (std::size_t i = 0; i < items.size(); ++i)
        keys += (i > 0 ? ",\"" : "\"") + items[i].ToString() + "\"";
    keys += "]";
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<StoredRecordE> records;
    // Both reads fill locals of this coroutine by reference, which works because its frame stays
    // alive while co_await waits for them.
    co_await provider_->ExecuteAsync([&](Connection& connection) {
        const SqlArgs args{keys};
        connection.ForEachRow(fmt::format("SELECT {0}, OwnerId FROM {1} WHERE {0} IN (SELECT value "
                                          "FROM json_each(?))",
                                          kItemId, kMemberships),
                              args, [&](const Statement& row) {
                                  pairs.emplace_back(row.GetText(0), row.GetText(1));
                              });
        // IN returns a record once even if it holds several of the items, so the pairs above are
        // needed to tell which item belongs to which record.
        records = connection.Query<StoredRecordE>(
            fmt::format("SELECT * FROM {0} WHERE {1} IN (SELECT OwnerId FROM {2} WHERE {3} IN "
                        "(SELECT value FROM json_each(?)))",
                        kOwners, kKey, kMemberships, kItemId),
            args);
    });
    std::unordered_map<std::string, Model> byKey;
    // The lookup is by text: an OwnerId read from Memberships has to be spelled exactly as
    // ToString spells the record's Id, or the pair finds no model.
    for (const auto& record : records)
        byKey.emplace(record.Id.ToString(), mapper_->Map<Model>(record));
    for (const auto& [item, owner] : pairs) {
        // A pair is dropped when its item text is no Guid or its owner has no record. Two items of
        // one record each get their own copy of the model.
        const auto key = base::Guid::TryParse(item);
        const auto found = byKey.find(owner);
        if (key && found != byKey.end())
            holdings.push_back({*key, found->second});
    }
    co_return holdings;
}

async::Task<std::optional<LocalStore11::Model>> LocalStore11::FindByColumnAsync(std::string column,
                                                                                SqlValue value)
{
    // Checked here, before the task runs, so a bad name fails before any database work.
    const auto& name = StoredRecordE::Table().Require(column).Name;
    // A column name cannot be bound as a parameter, so it is joined into the text, taken from the
    // table's definition and not from the caller's string.
    const std::string sql = "SELECT * FROM Owners WHERE " + name + " = ? LIMIT 1";
    SqlArgs args{std::move(value)};
    auto query = [sql, args](Connection& connection) {
        return connection.QueryFirst<StoredRecordE>(sql, args);
    };
    return FirstAsync(std::move(query));
}

} // namespace tavlo::data
