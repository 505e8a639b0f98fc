/*
 * Reads Channels rows as lists, counts or single rows, and searches them by name. Plain column
 * filters go through ListWhereAsync, while reads that depend on an owner record build their SQL
 * around ItemsOfKey or membership conditions of their own. OwnerKey is a column of the row itself,
 * whereas an owner record holds an item through Memberships, so the two kinds of key are not
 * interchangeable. A search prepares a scanning statement and one that starts from full-text
 * candidates, then chooses between them once it has the connection.
 */
#include "core/data/LocalStore3.h"

#include "core/data/EntrySearchIndex.h"
#include "core/data/SqlNames.h"
#include "core/data/SqlText.h"

#include <fmt/format.h>

namespace tavlo::data {

using namespace names;

namespace {

// Items held by one owner record: A joined to E through the membership rows B.
constexpr const char* kItemsOfKey = "SELECT {0}.* FROM {0} INNER JOIN {1} ON {0}.{2} = {1}.{3} "
                                    "INNER JOIN {4} ON {1}.{5} = {4}.{6} WHERE {4}.{7} = {8}";

// The text ends in its WHERE condition, with no ordering or limit, so callers append " AND ..." or
// " ORDER BY ..." directly. An item comes back more than once if several membership rows tie it to
// the key.
std::string ItemsOfKey(const base::Guid& key)
{
    // Slots are filled by position. kKey appears twice in a row at the end: first for the join to
    // the owner record, then for the filter on it.
    return fmt::format(kItemsOfKey, kChannels, kMemberships, kKey, kItemId, kOwners, kOwnerId, kKey,
                       kKey, KeyLiteral(key));
}

// The search's fixed parts.
constexpr const char* kSearchOpening = "SELECT * FROM Channels WHERE ";
// The candidates are fetched by rowid: the position index would lead the planner to read a whole
// kind in position order, testing each row against them.
constexpr const char* kIndexedOpening = "SELECT * FROM Channels NOT INDEXED WHERE ";
// A subquery and not a join, so an item with several membership rows still appears once in the
// results.
constexpr const char* kKeyCondition = "{0} IN (SELECT ItemId FROM Memberships WHERE {1} = {2})";
constexpr const char* kJoiningWord = " AND ";
constexpr const char* kGroupCondition = "OwnerKey IN (";
constexpr const char* kKeySeparator = "', '";
constexpr const char* kQuote = "'";
constexpr const char* kGroupClosing = ")";
// SQL receives a single backslash here. It has to be the same escape character that
// ContainsPattern's result uses, or literal wildcards in the text would be misread.
constexpr const char* kTextMatch = "Name LIKE ? ESCAPE '\\'";
// The candidates the full-text index finds; the LIKE condition after it keeps the exact rules.
constexpr const char* kIndexMatch = "rowid IN (SELECT value FROM json_each(?))";
constexpr const char* kKindCondition = "{0} = {1}";
constexpr const char* kKindTwoCondition = "Number1 IS NOT NULL AND Number2 IS NOT NULL";
// Searches answer a screenful of results, not the whole playlist: a page, which the index's
// judgement of a common text counts with.
constexpr const char* kSearchClosing = " ORDER BY Position LIMIT {}";

// A scan of every kind: the position index leads with the kind, so each kind is read in
// position order on its own and the parts are merged, which stops all of them at the page's
// last row. The parts give the rows' rowids only; CROSS JOIN keeps the merged order as the
// outer loop while the rows are fetched. Kinds outside the known three get parts of their own.
constexpr const char* kMergedOpening = "SELECT Channels.* FROM (";
constexpr const char* kMergedPart =
    "SELECT rowid AS Found, Position, ContentKind FROM Channels WHERE ";
// The numbered ?1 lets all the parts share one bound pattern; a plain ? in each would ask for five
// arguments.
constexpr const char* kMergedTextMatch = "Name LIKE ?1 ESCAPE '\\'";
// The ranges do not overlap, which matters because UNION ALL keeps duplicates: a row matching two
// parts would be returned twice. A kind of 7, for example, is read by the last part alone.
constexpr const char* kMergedKinds[] = {"ContentKind = 0", "ContentKind = 1", "ContentKind = 2",
                                        "ContentKind < 0", "ContentKind > 2"};
constexpr const char* kMergedSeparator = " UNION ALL ";
// The numbers 2 and 3 count the columns of kMergedPart, so rows sort by Position and then by
// ContentKind. Adding or moving a column there changes the order.
constexpr const char* kMergedClosing =
    " ORDER BY 2, 3 LIMIT {}) CROSS JOIN Channels ON Channels.rowid = Found";

// The key's and the groups' conditions.
std::vector<std::string> OwnerConditions(const std::optional<base::Guid>& key,
                                         const std::vector<std::optional<base::Guid>>& keys)
{
    // Stays empty when neither a key nor a usable group is given, which means no restriction and
    // not an empty answer.
    std::vector<std::string> conditions;
    if (key)
        conditions.push_back(fmt::format(kKeyCondition, kKey, kOwnerId, KeyLiteral(*key)));
    // Empty entries are removed first, so a list made up only of them adds no condition, instead
    // of an IN list that could match nothing.
    std::vector<base::Guid> kept;
    for (const auto& entry : keys)
        if (entry)
            kept.push_back(*entry);
    if (!kept.empty()) {
        std::string group = kGroupCondition;
        // The outer quotes are written once and the separator carries the inner ones: two keys
        // become OwnerKey IN ('a', 'b'), and one key becomes OwnerKey IN ('a').
        group += kQuote;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (i > 0)
                group += kKeySeparator;
            group += kept[i].ToString();
        }
        group += kQuote;
        group += kGroupClosing;
        conditions.push_back(std::move(group));
    }
    return conditions;
}

// The joining word goes in only once text has content, so one condition comes back unchanged and
// three become a AND b AND c. No conditions give an empty text, which would leave a bare WHERE;
// BuildStatement adds at least the text match before calling this.
std::string Joined(const std::vector<std::string>& conditions)
{
    std::string text;
    for (const auto& condition : conditions) {
        if (!text.empty())
            text += kJoiningWord;
        text += condition;
    }
    return text;
}

} // namespace

// The common path of the equality filters, with rows ordered by position. Column names are kept as
// bare pointers until the query runs, so callers must pass constants that outlive the task, not
// the c_str() of a temporary.
async::Task<std::vector<LocalStore3::Model>>
LocalStore3::ListWhereAsync(std::vector<std::pair<const char*, SqlValue>> equal)
{
    auto query = [equal](Connection& connection) {
        TableQuery<ChannelEntity> table(connection);
        // The result of Where is ignored, so this relies on the call changing table itself. An
        // empty list adds no condition and reads the whole table.
        for (const auto& [column, value] : equal)
            table.Where(column, Compare::Equal, value);
        return table.OrderBy(kPosition).ToList();
    };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetByOwnerAsync(base::Guid owner)
{
    return ListWhereAsync({{kOwnerKey, ToSqlValue(owner)}});
}

async::Task<std::int64_t> LocalStore3::CountByOwnerAsync(base::Guid owner)
{
    const auto sql = fmt::format("SELECT COUNT(*) FROM {0} WHERE {1} = ?", kChannels, kOwnerKey);
    SqlArgs args{ToSqlValue(owner)};
    auto query = [sql, args](Connection& connection) { return connection.Scalar(sql, args); };
    return ScalarAsync(std::move(query));
}

async::Task<std::map<LocalStore3::Kind, std::int64_t>>
LocalStore3::CountByOwnerPerKindAsync(base::Guid owner)
{
    // A kind without rows forms no group, so it is absent from the map and not present with zero.
    // An owner with three Film rows and nothing else gives a map of one entry.
    const auto sql = fmt::format("SELECT {1}, COUNT(*) FROM {0} WHERE {2} = ? GROUP BY {1}",
                                 kChannels, kContentKind, kOwnerKey);
    SqlArgs args{ToSqlValue(owner)};
    std::function<std::map<Kind, std::int64_t>(Connection&)> work = [sql,
                                                                     args](Connection& connection) {
        std::map<Kind, std::int64_t> counts;
        connection.ForEachRow(sql, args, [&](const Statement& row) {
            // The stored number is cast without a range check, so a kind outside the named ones
            // gets an entry of its own.
            counts[static_cast<Kind>(row.GetInt64(0))] = row.GetInt64(1);
        });
        return counts;
    };
    // The coroutine frame holds its own copy of the provider handle across the wait instead of
    // going back to the store's member.
    auto provider = provider_;
    auto counts = co_await provider->RunAsync(std::move(work));
    co_return counts;
}

async::Task<std::vector<LocalStore3::KeyAndKind>> LocalStore3::GetKeysByOwnerAsync(base::Guid owner)
{
    // Reads two columns only, which avoids building a full model for each row when the caller
    // needs just keys and kinds.
    const auto sql = fmt::format("SELECT {1}, {2} FROM {0} WHERE {3} = ? ORDER BY {4}", kChannels,
                                 kKey, kContentKind, kOwnerKey, kPosition);
    SqlArgs args{ToSqlValue(owner)};
    std::function<std::vector<KeyAndKind>(Connection&)> work = [sql, args](Connection& connection) {
        std::vector<KeyAndKind> keys;
        connection.ForEachRow(sql, args, [&](const Statement& row) {
            // A row whose key text does not parse is skipped, so this list can be shorter than the
            // count CountByOwnerAsync gives for the same owner.
            if (auto key = base::Guid::TryParse(row.GetText(0)))
                keys.push_back({*key, static_cast<Kind>(row.GetInt64(1))});
        });
        return keys;
    };
    auto provider = provider_;
    auto keys = co_await provider->RunAsync(std::move(work));
    co_return keys;
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetKindZeroAsync()
{
    return ListWhereAsync({{kContentKind, ToSqlValue(models::ToInt(Kind::Live))}});
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetKindZeroFilteredAsync()
{
    // ListWhereAsync can express equality only, so the NotEqual condition needs a query of its
    // own; it keeps the same ordering by position.
    auto query = [](Connection& connection) {
        return TableQuery<ChannelEntity>(connection)
            .WhereEqual(kContentKind, models::ToInt(Kind::Live))
            .Where("Text5", Compare::NotEqual, ToSqlValue(kExcludedText5))
            .OrderBy(kPosition)
            .ToList();
    };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetByOwnerOfKindAsync(base::Guid owner,
                                                                                Kind kind)
{
    return ListWhereAsync(
        {{kOwnerKey, ToSqlValue(owner)}, {kContentKind, ToSqlValue(models::ToInt(kind))}});
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetKindZeroByOwnerAsync(base::Guid owner)
{
    return GetByOwnerOfKindAsync(owner, Kind::Live);
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetKindOneByOwnerAsync(base::Guid owner)
{
    return GetByOwnerOfKindAsync(owner, Kind::Film);
}

// Joins Memberships alone. Unlike the statements built on ItemsOfKey, it does not require the
// owner record itself to exist.
async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetKindTwoForKeyAsync(base::Guid key)
{
    // Kind-2 items held by the owner record, a series' entries (same Text1) together.
    const auto sql = fmt::format(
        "SELECT {0}.* FROM {0} INNER JOIN {1} ON {0}.{2} = {1}.{3} WHERE {0}.{4} = {5} AND "
        "{1}.{6} = {7} ORDER BY {0}.{8}, {0}.{9}",
        kChannels, kMemberships, kKey, kItemId, kContentKind, models::ToInt(Kind::Series), kOwnerId,
        KeyLiteral(key), kText1, kPosition);
    auto query = [sql](Connection& connection) { return connection.Query<ChannelEntity>(sql); };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::optional<LocalStore3::Model>>
LocalStore3::FindByTextAsync(std::optional<std::string> text, std::optional<base::Guid> key)
{
    // Nothing orders the rows before LIMIT 1, so if several share the same Text3, which one is
    // returned is not fixed.
    std::string sql = "SELECT * FROM Channels WHERE Text3 = ?";
    if (key)
        sql += fmt::format(" AND {0} IN (SELECT ItemId FROM Memberships WHERE OwnerId = {1})", kKey,
                           KeyLiteral(*key));
    sql += " LIMIT 1";
    // An absent text is compared as an empty string and not as NULL, which an SQL equality test
    // can never match.
    SqlArgs args{ToSqlValue(text.value_or(std::string()))};
    auto query = [sql, args](Connection& connection) {
        return connection.QueryFirst<ChannelEntity>(sql, args);
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

async::Task<bool> LocalStore3::HasRowForKeyAsync(base::Guid key, std::optional<std::string> text)
{
    // Continues the WHERE condition that ItemsOfKey leaves at its end. One row is enough to answer
    // whether any exists, hence the limit.
    const auto sql = ItemsOfKey(key) + fmt::format(" AND {0}.{1} = ? LIMIT 1", kChannels, kText3);
    SqlArgs args{ToSqlValue(text.value_or(std::string()))};
    auto query = [sql, args](Connection& connection) {
        return connection.Query<ChannelEntity>(sql, args);
    };
    auto provider = provider_;
    std::function<std::vector<ChannelEntity>(Connection&)> work = std::move(query);
    auto rows = co_await provider->RunAsync(std::move(work));
    co_return !rows.empty();
}

// A row counts as marked when its kFlag column is true.
async::Task<std::vector<LocalStore3::Model>>
LocalStore3::GetMarkedByOwnerAndKindAsync(base::Guid owner, Kind kind)
{
    return ListWhereAsync({{kOwnerKey, ToSqlValue(owner)},
                           {kFlag, ToSqlValue(true)},
                           {kContentKind, ToSqlValue(models::ToInt(kind))}});
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetMarkedByOwnerAsync(base::Guid owner)
{
    return ListWhereAsync({{kOwnerKey, ToSqlValue(owner)}, {kFlag, ToSqlValue(true)}});
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetRowsForKeyOfKindAsync(base::Guid key,
                                                                                   Kind kind)
{
    const auto sql = ItemsOfKey(key) + fmt::format(" AND {0}.{1} = {2} ORDER BY {0}.{3}", kChannels,
                                                   kContentKind, models::ToInt(kind), kPosition);
    auto query = [sql](Connection& connection) { return connection.Query<ChannelEntity>(sql); };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetMarkedAsync(std::optional<Kind> kind)
{
    // Holds the flag alone, or the kind and the flag. No owner is among the conditions, so marked
    // rows of all owners are returned together.
    std::vector<std::pair<const char*, SqlValue>> equal;
    if (kind)
        equal.emplace_back(kContentKind, ToSqlValue(models::ToInt(*kind)));
    equal.emplace_back(kFlag, ToSqlValue(true));
    return ListWhereAsync(std::move(equal));
}

async::Task<std::vector<LocalStore3::Model>> LocalStore3::GetRowsForKeyAsync(base::Guid key)
{
    const auto sql = ItemsOfKey(key) + fmt::format(" ORDER BY {0}.{1}", kChannels, kPosition);
    auto query = [sql](Connection& connection) { return connection.Query<ChannelEntity>(sql); };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::int64_t> LocalStore3::CountRowsForKeyOfKindAsync(base::Guid key, Kind kind)
{
    // Repeats the joins of ItemsOfKey, because that helper selects whole rows and this needs a
    // count. Change the two together, or the count stops agreeing with the list from
    // GetRowsForKeyOfKindAsync.
    const auto sql = fmt::format(
        "SELECT COUNT(*) FROM {0} INNER JOIN {1} ON {0}.{2} = {1}.{3} INNER JOIN {4} ON {1}.{5} = "
        "{4}.{6} WHERE {4}.{7} = {8} AND {0}.{9} = {10}",
        kChannels, kMemberships, kKey, kItemId, kOwners, kOwnerId, kKey, kKey, KeyLiteral(key),
        kContentKind, models::ToInt(kind));
    auto query = [sql](Connection& connection) { return connection.Scalar(sql); };
    return ScalarAsync(std::move(query));
}

async::Task<std::optional<LocalStore3::Model>> LocalStore3::GetFirstRowForKeyAsync(base::Guid key)
{
    // Uses the same ordering as GetRowsForKeyAsync, so the result is the head of that list as long
    // as no two rows tie for the lowest position.
    const auto sql =
        ItemsOfKey(key) + fmt::format(" ORDER BY {0}.{1} LIMIT 1", kChannels, kPosition);
    auto query = [sql](Connection& connection) {
        return connection.QueryFirst<ChannelEntity>(sql);
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<LocalStore3::Model>>
LocalStore3::GetKindTwoByTextAsync(std::optional<std::string> text)
{
    // Rows sharing a Text1 are sorted by Text4, with Position deciding ties. There is no owner
    // condition, so entries of different owners with the same Text1 are mixed.
    const auto sql =
        fmt::format("SELECT * FROM {0} WHERE {1} = {2} AND {3} = ? ORDER BY {4}, {5}", kChannels,
                    kContentKind, models::ToInt(Kind::Series), kText1, kText4, kPosition);
    SqlArgs args{ToSqlValue(text)};
    auto query = [sql, args](Connection& connection) {
        return connection.Query<ChannelEntity>(sql, args);
    };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

// The statement takes one argument, the LIKE pattern, whether or not a kind is given.
std::string LocalStore3::BuildSearchStatement(std::optional<Kind> kind,
                                              std::optional<base::Guid> key,
                                              const std::vector<std::optional<base::Guid>>& keys)
{
    return BuildStatement(kind, key, keys, SearchForm::Scan);
}

// The statement takes two arguments in a fixed order: the JSON list of candidate rowids, then the
// LIKE pattern.
std::string
LocalStore3::BuildIndexedSearchStatement(std::optional<Kind> kind, std::optional<base::Guid> key,
                                         const std::vector<std::optional<base::Guid>>& keys)
{
    return BuildStatement(kind, key, keys, SearchForm::Indexed);
}

std::string LocalStore3::BuildStatement(std::optional<Kind> kind, std::optional<base::Guid> key,
                                        const std::vector<std::optional<base::Guid>>& keys,
                                        SearchForm form)
{
    auto conditions = OwnerConditions(key, keys);
    // This branch returns on its own, so the conditions added further down never reach the merged
    // form.
    if (form == SearchForm::Scan && !kind) {
        std::string sql = kMergedOpening;
        for (const auto* kindCondition : kMergedKinds) {
            // Comparing pointers is enough to recognise the first part, since the loop walks the
            // very array it compares with.
            if (kindCondition != kMergedKinds[0])
                sql += kMergedSeparator;
            // Each part starts from a fresh copy of the owner conditions. They must be inside the
            // parts: applied outside, they would filter after the limit had already cut the page,
            // and matching rows further on would be lost.
            auto part = conditions;
            part.emplace_back(kindCondition);
            part.emplace_back(kMergedTextMatch);
            sql += kMergedPart + Joined(part);
        }
        // The limit covers the merged rows as a whole, not each part, so the page size is the same
        // as in the single-kind form.
        return sql + fmt::format(kMergedClosing, EntrySearchIndex::kPageOfResults);
    }
    // Must be added before the text match. Both conditions use a plain ?, numbered by appearance,
    // and SearchAsync passes the candidates first and the pattern second.
    if (form == SearchForm::Indexed)
        conditions.emplace_back(kIndexMatch);
    conditions.emplace_back(kTextMatch);
    if (kind) {
        conditions.push_back(fmt::format(kKindCondition, kContentKind, models::ToInt(*kind)));
        // Only a search for this kind asks for both numbers. A search over every kind lacks the
        // condition, so it can return Series rows that this one leaves out.
        if (*kind == Kind::Series)
            conditions.emplace_back(kKindTwoCondition);
    }
    // An indexed Film search with no keys thus reads NOT INDEXED WHERE, the rowid condition, AND
    // the LIKE condition, AND the kind, then the ordering and limit. The scanning form of the same
    // search differs in its opening and has no rowid condition.
    return (form == SearchForm::Indexed ? kIndexedOpening : kSearchOpening) + Joined(conditions) +
           fmt::format(kSearchClosing, EntrySearchIndex::kPageOfResults);
}

async::Task<std::vector<LocalStore3::Model>>
LocalStore3::SearchAsync(std::optional<std::string> text, std::optional<Kind> kind,
                         std::optional<base::Guid> key, std::vector<std::optional<base::Guid>> keys)
{
    // A text the full-text index can narrow, and that is rare enough, is answered from the
    // index's candidates. A common text is answered faster by reading the covering index in
    // position order (each kind's rows on their own), which stops at the 500th match; so is a
    // text too short for the index (or none, which matches every row). Both forms answer the
    // same rows.
    const auto pattern = ContainsPattern(text);
    // Both statements are built up front, because the choice depends on a lookup that needs the
    // connection, available only inside the query.
    auto scanSql = BuildSearchStatement(kind, key, keys);
    std::optional<std::string> indexQuery;
    // The dereference below relies on CanNarrow refusing an absent text. When it refuses,
    // indexQuery stays empty and the query goes straight to the scan.
    if (EntrySearchIndex::CanNarrow(text))
        indexQuery = EntrySearchIndex::ContainsQuery(*text);
    auto indexedSql = BuildIndexedSearchStatement(kind, key, keys);
    // The key's condition reads each scanned row's key from the table, which the position index
    // does not hold: the candidates' density cannot tell that scan's cost.
    const bool judgeByDensity = !key;
    auto query = [scanSql, indexedSql, indexQuery, pattern,
                  judgeByDensity](Connection& connection) {
        // Having an index query does not settle the matter: RareCandidates may still answer none,
        // and control then falls through to the scan, which needs no candidates.
        if (indexQuery) {
            if (auto candidates =
                    EntrySearchIndex::RareCandidates(connection, *indexQuery, judgeByDensity))
                return connection.Query<ChannelEntity>(indexedSql, {*candidates, pattern});
        }
        // One argument fits either scan, since it fills the single ? of the one-kind form or every
        // ?1 of the merged form.
        return connection.Query<ChannelEntity>(scanSql, {pattern});
    };
    auto result = co_await ListAsync(std::move(query));
    co_return result;
}

async::Task<std::vector<LocalStore3::Model>>
LocalStore3::SearchAsync(std::optional<std::string> text, std::optional<base::Guid> key,
                         std::vector<std::optional<base::Guid>> keys)
{
    // Passing std::nullopt for the kind selects the four-parameter overload; leaving it out would
    // call this method again.
    return SearchAsync(std::move(text), std::nullopt, key, std::move(keys));
}

async::Task<std::vector<LocalStore3::Model>>
LocalStore3::SearchKindZeroAsync(std::optional<std::string> text, std::optional<base::Guid> key,
                                 std::vector<std::optional<base::Guid>> keys)
{
    // A given kind leads to the single-kind statement, so the merged form is not used by this
    // method or the two below.
    return SearchAsync(std::move(text), Kind::Live, key, std::move(keys));
}

async::Task<std::vector<LocalStore3::Model>>
LocalStore3::SearchKindOneAsync(std::optional<std::string> text, std::optional<base::Guid> key,
                                std::vector<std::optional<base::Guid>> keys)
{
    return SearchAsync(std::move(text), Kind::Film, key, std::move(keys));
}

async::Task<std::vector<LocalStore3::Model>>
LocalStore3::SearchKindTwoAsync(std::optional<std::string> text, std::optional<base::Guid> key,
                                std::vector<std::optional<base::Guid>> keys)
{
    return SearchAsync(std::move(text), Kind::Series, key, std::move(keys));
}

} // namespace tavlo::data
