#include "core/data/PlaylistContentOverwrite.h"

#include "core/data/Connection.h"
#include "core/data/EntrySearchIndex.h"
#include "core/data/SqlNames.h"
#include "core/data/SqliteError.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace tavlo::data {

using namespace names;

namespace {

// The statements' arguments: ?1 the playlist's key, ?2 and ?3 a range of staged keys.
constexpr const char* kStoredRows = "SELECT rowid FROM {0} WHERE {1} = ?1 ORDER BY rowid";
constexpr const char* kDeleteRows =
    "DELETE FROM {0} WHERE rowid IN (SELECT value FROM json_each(?))";
constexpr const char* kStagedPositions = "SELECT {4} FROM {3} WHERE rowid BETWEEN ?2 AND ?3";
// The rows of the positions listed in ?4, in staged order.
constexpr const char* kTiedRows =
    "SELECT s.{4}, c.rowid FROM {3} AS s JOIN {0} AS c ON c.{2} = s.{2} WHERE s.rowid BETWEEN ?2 "
    "AND ?3 AND s.{4} IN (SELECT value FROM json_each(?4)) AND c.{1} = ?1 ORDER BY s.{4}, "
    "s.rowid";
constexpr const char* kMembershipsGone =
    "DELETE FROM {5} WHERE {6} = ?1 AND {7} NOT IN (SELECT {2} FROM {3} WHERE rowid BETWEEN ?2 "
    "AND ?3)";
constexpr const char* kMembershipsOfANewGroup =
    "INSERT INTO {5} ({7}, {6}) SELECT {2}, ?1 FROM {3} WHERE rowid BETWEEN ?2 AND ?3 ORDER BY "
    "rowid";
constexpr const char* kMembershipsNew =
    "INSERT INTO {5} ({7}, {6}) SELECT s.{2}, ?1 FROM {3} AS s WHERE s.rowid BETWEEN ?2 AND ?3 "
    "AND NOT EXISTS (SELECT 1 FROM {5} AS m WHERE m.{6} = ?1 AND m.{7} = s.{2}) ORDER BY s.rowid";

std::string Sql(const char* text)
{
    return fmt::format(fmt::runtime(text), kChannels, kOwnerKey, kKey,
                       StagedChannelEntity::Table().Name, kPosition, kMemberships, kOwnerId,
                       kItemId);
}

std::string JsonArray(const std::vector<std::int64_t>& values)
{
    std::string array = "[";
    for (const auto value : values) {
        if (array.size() > 1)
            array += ',';
        array += std::to_string(value);
    }
    return array + ']';
}

// A group's record at a new rowid above every other, as writing it anew puts it; a group of
// another playlist with the same key is taken over where it is, as an upsert leaves it.
std::string GroupUpsert()
{
    const auto& table = StoredRecordE::Table();
    std::string names = "rowid";
    std::string places = "(SELECT ifnull(max(rowid), 0) + 1 FROM " + table.Name + ")";
    std::string updates;
    int place = 0;
    for (const auto& column : table.Columns) {
        names += ", " + column.Name;
        places += ", ?" + std::to_string(++place);
        if (column.Name != table.KeyColumn)
            updates += ", " + column.Name + " = excluded." + column.Name;
    }
    return fmt::format("INSERT INTO {0} ({1}) VALUES ({2}) ON CONFLICT ({3}) DO UPDATE SET rowid = "
                       "CASE WHEN {0}.{4} = ?{5} THEN (SELECT max(rowid) + 1 FROM {0}) ELSE "
                       "{0}.rowid END{6}",
                       table.Name, names, places, table.KeyColumn, kOwnerId, place + 1, updates);
}

// The columns an index reads (or its condition): writing them costs a rewrite of its entries
// even when the value stays.
bool Indexed(const std::string& column)
{
    return column == kOwnerKey || column == kContentKind || column == kPosition ||
           column == "Name" || column == kFlag;
}

// The move of a group's staged rows, a row whose key a stored item of the playlist has
// written over that item (?4 is the playlist's key), all but its indexed columns.
std::string ItemUpsert(const std::string& moveItems)
{
    const auto& table = ChannelEntity::Table();
    std::string updates;
    for (const auto& column : table.Columns)
        if (column.Name != table.KeyColumn && !Indexed(column.Name))
            updates += (updates.empty() ? "" : ", ") + column.Name + " = excluded." + column.Name;
    return moveItems + " ON CONFLICT (" + table.KeyColumn + ") DO UPDATE SET " + updates +
           " WHERE " + table.Name + "." + kOwnerKey + " = ?4 RETURNING rowid";
}

// The indexed columns of the stored items written over (rowid up to ?5) where they differ from
// the staged row's, the staged row's position given as `position`.
std::string IndexedColumnsUpdate(const std::string& position)
{
    const auto& table = ChannelEntity::Table();
    std::string updates;
    std::string differ;
    for (const auto& column : table.Columns) {
        if (!Indexed(column.Name))
            continue;
        const auto value = column.Name == kPosition ? position : "s." + column.Name;
        updates += (updates.empty() ? "" : ", ") + column.Name + " = " + value;
        differ +=
            (differ.empty() ? "" : " OR ") + table.Name + "." + column.Name + " IS NOT " + value;
    }
    return fmt::format("UPDATE {0} SET {1} FROM {2} AS s WHERE s.rowid BETWEEN ?1 AND ?2 AND "
                       "{0}.{3} = s.{3} AND {0}.rowid <= ?5 AND {0}.{4} = ?4 AND ({5})",
                       table.Name, updates, StagedChannelEntity::Table().Name, table.KeyColumn,
                       kOwnerKey, differ);
}

} // namespace

PlaylistContentOverwrite::PlaylistContentOverwrite(Connection& connection, std::string playlistKey,
                                                   std::string moveItems, std::int64_t firstKey,
                                                   std::int64_t lastKey, ItemPositions positions)
    : connection_(connection), playlistKey_(std::move(playlistKey)),
      moveItems_(std::move(moveItems)), firstKey_(firstKey), lastKey_(lastKey),
      positions_(positions)
{}

void PlaylistContentOverwrite::Write(std::span<const Group> groups)
{
    const auto storedGroups = WriteGroups(groups);
    static const std::string stored = Sql(kStoredRows);
    std::vector<std::int64_t> storedRows;
    connection_.ForEachRow(stored, {playlistKey_},
                           [&](const Statement& row) { storedRows.push_back(row.GetInt64(0)); });
    // A renamed item is taken out of the search index and put back by the rename's trigger.
    const auto written = WriteItems(groups);
    std::int64_t takenOut = DeleteItemsGone(storedRows, written);
    if (positions_ == ItemPositions::AsGiven)
        takenOut += KeepTiesInStagedOrder();
    WriteMemberships(groups, storedGroups);
    EntrySearchIndex::MergeAfterTakingOut(connection_, takenOut,
                                          static_cast<std::int64_t>(written.size()));
}

std::vector<bool> PlaylistContentOverwrite::WriteGroups(std::span<const Group> groups)
{
    std::vector<std::string> before;
    connection_.ForEachRow(
        fmt::format("SELECT {0} FROM {1} WHERE {2} = ?", kKey, kOwners, kOwnerId), {playlistKey_},
        [&](const Statement& row) { before.push_back(row.GetText(0)); });
    std::sort(before.begin(), before.end());
    std::vector<bool> stored;
    for (const auto& group : groups)
        stored.push_back(
            std::binary_search(before.begin(), before.end(), group.Record->Id.ToString()));
    std::string keys = "[";
    for (const auto& group : groups) {
        if (keys.size() > 1)
            keys += ',';
        keys += '"' + group.Record->Id.ToString() + '"';
    }
    keys += ']';
    // The groups gone, and their memberships with them: the memberships first, in one
    // statement through their index, where the groups' deletion would remove each one on its own
    // (a load that gives its groups new keys removes every membership of the playlist).
    const std::string goneGroups = fmt::format(
        "SELECT {0} FROM {1} WHERE {2} = ?1 AND {0} NOT IN (SELECT value FROM json_each(?2))", kKey,
        kOwners, kOwnerId);
    connection_.Execute(
        fmt::format("DELETE FROM {0} WHERE {1} IN ({2})", kMemberships, kOwnerId, goneGroups),
        {playlistKey_, keys});
    connection_.Execute(
        fmt::format("DELETE FROM {0} WHERE {1} IN ({2})", kOwners, kKey, goneGroups),
        {playlistKey_, keys});
    static const std::string upsert = GroupUpsert();
    for (const auto& group : groups) {
        SqlArgs args;
        for (const auto& column : StoredRecordE::Table().Columns)
            args.push_back(column.Get(*group.Record));
        args.push_back(playlistKey_);
        connection_.Execute(upsert, args);
    }
    return stored;
}

void PlaylistContentOverwrite::WriteMembershipsOfNewGroup(Connection& connection,
                                                          const Group& group)
{
    static const std::string all = Sql(kMembershipsOfANewGroup);
    if (group.Count > 0)
        connection.Execute(
            all, {ToSqlValue(group.Record->Id), group.First, group.First + group.Count - 1});
}

void PlaylistContentOverwrite::WriteMemberships(std::span<const Group> groups,
                                                const std::vector<bool>& stored)
{
    static const std::string gone = Sql(kMembershipsGone);
    static const std::string added = Sql(kMembershipsNew);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& group = groups[i];
        const SqlArgs args{ToSqlValue(group.Record->Id), group.First,
                           group.First + group.Count - 1};
        // A group the playlist did not have holds none of its items yet (a load that gives its
        // groups new keys has only such groups).
        if (!stored[i]) {
            WriteMembershipsOfNewGroup(connection_, group);
            continue;
        }
        connection_.Execute(gone, args);
        if (group.Count > 0)
            connection_.Execute(added, args);
    }
}

std::vector<std::int64_t> PlaylistContentOverwrite::WriteItems(std::span<const Group> groups)
{
    const auto upsert = ItemUpsert(moveItems_);
    const auto update = IndexedColumnsUpdate(
        positions_ == ItemPositions::AsGiven ? "s." + std::string(kPosition) : "s.rowid - ?3");
    const auto lastStored =
        connection_.Scalar(fmt::format("SELECT ifnull(max(rowid), 0) FROM {0}", kChannels));
    std::vector<std::int64_t> written;
    std::int64_t staged = 0;
    for (const auto& group : groups) {
        if (group.Count == 0)
            continue;
        staged += group.Count;
        auto args = group.MoveArgs;
        args.resize(3, SqlValue(std::int64_t{0}));
        args.push_back(playlistKey_);
        connection_.ForEachInserted<ChannelEntity>(
            upsert, args, [&](const Statement& row) { written.push_back(row.GetInt64(0)); });
        // Most kept items stay where they were: their index entries are rewritten only when
        // they change (a rename's trigger keeps the search index in step).
        args.push_back(ToSqlValue(lastStored));
        connection_.Execute(update, args);
    }
    // An item with another playlist's item's key was not written; one with the key of an
    // item written before it was written over that one.
    std::sort(written.begin(), written.end());
    if (static_cast<std::int64_t>(written.size()) != staged ||
        std::adjacent_find(written.begin(), written.end()) != written.end())
        throw SqliteError(SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_PRIMARYKEY,
                          "playlist content: an item of playlist " + playlistKey_ +
                              " has the key of another item");
    return written;
}

std::int64_t PlaylistContentOverwrite::DeleteItemsGone(const std::vector<std::int64_t>& stored,
                                                       const std::vector<std::int64_t>& written)
{
    std::vector<std::int64_t> gone;
    std::set_difference(stored.begin(), stored.end(), written.begin(), written.end(),
                        std::back_inserter(gone));
    if (gone.empty())
        return 0;
    const auto list = JsonArray(gone);
    // Out of the index in one statement: the deletion's trigger then finds them gone.
    const auto takenOut = EntrySearchIndex::TakeOutRows(connection_, list);
    connection_.Execute(Sql(kDeleteRows), {list});
    return takenOut;
}

std::int64_t PlaylistContentOverwrite::KeepTiesInStagedOrder()
{
    static const std::string positions = Sql(kStagedPositions);
    std::vector<std::int64_t> tied;
    connection_.ForEachRow(positions, {playlistKey_, firstKey_, lastKey_},
                           [&](const Statement& row) { tied.push_back(row.GetInt64(0)); });
    std::sort(tied.begin(), tied.end());
    auto end = tied.begin();
    for (auto run = tied.begin(); run != tied.end();) {
        const auto next = std::upper_bound(run, tied.end(), *run);
        if (next - run > 1)
            *end++ = *run;
        run = next;
    }
    tied.erase(end, tied.end());
    if (tied.empty())
        return 0;
    // Rows of equal positions read in rowid order, which for rows written anew is the order
    // they came in: from the first of a position's rows whose kept rowid breaks that order,
    // the rest are moved above every row, in the order they came.
    static const std::string ties = Sql(kTiedRows);
    std::vector<std::int64_t> moved;
    std::optional<std::int64_t> position;
    std::int64_t lastRowid = 0;
    bool moving = false;
    connection_.ForEachRow(ties, {playlistKey_, firstKey_, lastKey_, JsonArray(tied)},
                           [&](const Statement& row) {
                               const auto rowPosition = row.GetInt64(0);
                               const auto rowid = row.GetInt64(1);
                               if (position != rowPosition) {
                                   position = rowPosition;
                                   moving = false;
                               } else if (rowid < lastRowid) {
                                   moving = true;
                               }
                               lastRowid = rowid;
                               if (moving)
                                   moved.push_back(rowid);
                           });
    if (moved.empty())
        return 0;
    // Out of the index before they move; the transaction's new rows, these among them, are
    // indexed before it commits.
    const auto takenOut = EntrySearchIndex::TakeOutRows(connection_, JsonArray(moved));
    auto next = connection_.Scalar(fmt::format("SELECT max(rowid) + 1 FROM {0}", kChannels));
    const auto move = fmt::format("UPDATE {0} SET rowid = ? WHERE rowid = ?", kChannels);
    for (const auto rowid : moved)
        connection_.Execute(move, {next++, rowid});
    return takenOut;
}

} // namespace tavlo::data
