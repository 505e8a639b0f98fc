#include "core/data/PlaylistContentOverwrite.h"

#include "core/data/Connection.h"
#include "core/data/EntrySearchIndex.h"
#include "core/data/SqlNames.h"
#include "core/data/SqliteError.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace tavlo::data {

using namespace names;

namespace {

// The statements' arguments: ?1 the playlist's key, ?2 and ?3 a range of staged keys.
// Each staged row in staged order, with the stored item it is written over, if any.
constexpr const char* kStagedRows =
    "SELECT s.rowid, s.{4}, c.rowid, c.Name IS NOT s.Name FROM {3} AS s LEFT JOIN {0} AS c ON "
    "c.{2} = s.{2} AND c.{1} = ?1 WHERE s.rowid BETWEEN ?2 AND ?3 ORDER BY s.rowid";
constexpr const char* kStoredRows = "SELECT rowid FROM {0} WHERE {1} = ?1";
constexpr const char* kDeleteRows =
    "DELETE FROM {0} WHERE rowid IN (SELECT value FROM json_each(?))";
constexpr const char* kEveryItemWritten =
    "SELECT (SELECT count(*) FROM {0} WHERE {1} = ?1) = (SELECT count(*) FROM {3} WHERE rowid "
    "BETWEEN ?2 AND ?3 AND {1} = ?1)";
constexpr const char* kMoveRow =
    "UPDATE {0} SET rowid = ?1 WHERE {2} = (SELECT {2} FROM {3} WHERE rowid = ?2)";
constexpr const char* kMembershipsGone =
    "DELETE FROM {5} WHERE {6} = ?1 AND {7} NOT IN (SELECT {2} FROM {3} WHERE rowid BETWEEN ?2 "
    "AND ?3)";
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

// The move of a group's staged rows, a row whose key a stored item of the playlist has
// written over that item (?4 is the playlist's key).
std::string ItemUpsert(const std::string& moveItems)
{
    const auto& table = ChannelEntity::Table();
    std::string updates;
    for (const auto& column : table.Columns)
        if (column.Name != table.KeyColumn)
            updates += (updates.empty() ? "" : ", ") + column.Name + " = excluded." + column.Name;
    return moveItems + " ON CONFLICT (" + table.KeyColumn + ") DO UPDATE SET " + updates +
           " WHERE " + table.Name + "." + kOwnerKey + " = ?4";
}

} // namespace

PlaylistContentOverwrite::PlaylistContentOverwrite(Connection& connection, std::string playlistKey,
                                                   std::string moveItems, std::int64_t firstKey,
                                                   std::int64_t lastKey, Ties ties)
    : connection_(connection), playlistKey_(std::move(playlistKey)),
      moveItems_(std::move(moveItems)), firstKey_(firstKey), lastKey_(lastKey), ties_(ties)
{}

void PlaylistContentOverwrite::Write(std::span<const Group> groups)
{
    WriteGroups(groups);
    const auto rows = ReadStagedRows();
    std::int64_t takenOut = DeleteItemsGone(rows);
    std::vector<std::int64_t> renamed;
    for (const auto& row : rows)
        if (row.Kept && row.Renamed)
            renamed.push_back(*row.Kept);
    // Out of the index in one statement: the rename's trigger then finds them gone.
    if (!renamed.empty())
        takenOut += EntrySearchIndex::TakeOutRows(connection_, JsonArray(renamed));
    const auto moved = ties_ == Ties::Possible ? TiesOutOfOrder(rows) : std::vector<std::size_t>();
    WriteItems(groups);
    RequireEveryItemWritten();
    takenOut += MoveToTheEnd(rows, moved);
    // Rows moved to new rowids are indexed with the transaction's new rows.
    if (!renamed.empty())
        EntrySearchIndex::IndexRows(connection_, JsonArray(renamed));
    WriteMemberships(groups);
    const auto kept = connection_.Scalar(
        fmt::format("SELECT count(*) FROM {0} WHERE {1} = ?", kChannels, kOwnerKey),
        {playlistKey_});
    EntrySearchIndex::MergeAfterTakingOut(connection_, takenOut, kept);
}

std::vector<PlaylistContentOverwrite::StagedRow> PlaylistContentOverwrite::ReadStagedRows()
{
    static const std::string read = Sql(kStagedRows);
    std::vector<StagedRow> rows;
    connection_.ForEachRow(read, {playlistKey_, firstKey_, lastKey_}, [&](const Statement& row) {
        StagedRow staged;
        staged.Order = row.GetInt64(0);
        staged.Position = row.GetInt64(1);
        if (!row.IsNull(2)) {
            staged.Kept = row.GetInt64(2);
            staged.Renamed = row.GetInt64(3) != 0;
        }
        rows.push_back(staged);
    });
    return rows;
}

std::int64_t PlaylistContentOverwrite::DeleteItemsGone(const std::vector<StagedRow>& rows)
{
    std::vector<std::int64_t> kept;
    kept.reserve(rows.size());
    for (const auto& row : rows)
        if (row.Kept)
            kept.push_back(*row.Kept);
    std::sort(kept.begin(), kept.end());
    static const std::string stored = Sql(kStoredRows);
    std::vector<std::int64_t> gone;
    connection_.ForEachRow(stored, {playlistKey_}, [&](const Statement& row) {
        const auto rowid = row.GetInt64(0);
        if (!std::binary_search(kept.begin(), kept.end(), rowid))
            gone.push_back(rowid);
    });
    if (gone.empty())
        return 0;
    const auto list = JsonArray(gone);
    // Out of the index in one statement: the deletion's trigger then finds them gone.
    const auto takenOut = EntrySearchIndex::TakeOutRows(connection_, list);
    connection_.Execute(Sql(kDeleteRows), {list});
    return takenOut;
}

void PlaylistContentOverwrite::WriteGroups(std::span<const Group> groups)
{
    std::string keys = "[";
    for (const auto& group : groups) {
        if (keys.size() > 1)
            keys += ',';
        keys += '"' + group.Record->Id.ToString() + '"';
    }
    keys += ']';
    // The groups gone, and their memberships with them.
    connection_.Execute(fmt::format("DELETE FROM {0} WHERE {1} = ? AND {2} NOT IN (SELECT value "
                                    "FROM json_each(?))",
                                    kOwners, kOwnerId, kKey),
                        {playlistKey_, keys});
    static const std::string upsert = GroupUpsert();
    for (const auto& group : groups) {
        SqlArgs args;
        for (const auto& column : StoredRecordE::Table().Columns)
            args.push_back(column.Get(*group.Record));
        args.push_back(playlistKey_);
        connection_.Execute(upsert, args);
    }
}

void PlaylistContentOverwrite::WriteItems(std::span<const Group> groups)
{
    const auto upsert = ItemUpsert(moveItems_);
    for (const auto& group : groups) {
        if (group.Count == 0)
            continue;
        auto args = group.MoveArgs;
        args.resize(3, SqlValue(std::int64_t{0}));
        args.push_back(playlistKey_);
        connection_.ExecuteInserts<ChannelEntity>(upsert, args);
    }
}

void PlaylistContentOverwrite::RequireEveryItemWritten()
{
    // An item whose key another item of the content has, or another playlist's item, was not
    // written: the playlist then holds fewer items than came.
    static const std::string check = Sql(kEveryItemWritten);
    if (connection_.Scalar(check, {playlistKey_, firstKey_, lastKey_}) == 0)
        throw SqliteError(SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_PRIMARYKEY,
                          "playlist content: an item of playlist " + playlistKey_ +
                              " has the key of another item");
}

std::vector<std::size_t>
PlaylistContentOverwrite::TiesOutOfOrder(const std::vector<StagedRow>& rows) const
{
    // Rows of equal positions read in rowid order, which for rows written anew is the order
    // they came in. A kept row keeps its rowid; the new rows take rowids above every row, in
    // staged order. From the first of a position's rows whose rowid would break the order they
    // came in, the rest are to be moved above every row, in that order.
    std::vector<std::int64_t> rowids(rows.size());
    std::int64_t added = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        rowids[i] =
            rows[i].Kept ? *rows[i].Kept : std::numeric_limits<std::int64_t>::max() / 2 + added++;
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(rows[a].Position, a) < std::pair(rows[b].Position, b);
    });
    std::vector<std::size_t> moved;
    bool moving = false;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const auto& previous = order[i - 1];
        const auto& current = order[i];
        if (rows[current].Position != rows[previous].Position) {
            moving = false;
            continue;
        }
        if (!moving && rowids[current] < rowids[previous])
            moving = true;
        if (moving)
            moved.push_back(current);
    }
    std::sort(moved.begin(), moved.end());
    return moved;
}

std::int64_t PlaylistContentOverwrite::MoveToTheEnd(const std::vector<StagedRow>& rows,
                                                    const std::vector<std::size_t>& moved)
{
    if (moved.empty())
        return 0;
    std::vector<std::int64_t> indexed;
    for (const auto i : moved)
        if (rows[i].Kept)
            indexed.push_back(*rows[i].Kept);
    // The new rows are not indexed yet; the kept ones go out of the index before they move.
    const auto takenOut =
        indexed.empty() ? 0 : EntrySearchIndex::TakeOutRows(connection_, JsonArray(indexed));
    static const std::string move = Sql(kMoveRow);
    auto next = connection_.Scalar(fmt::format("SELECT max(rowid) + 1 FROM {0}", kChannels));
    for (const auto i : moved)
        connection_.Execute(move, {next++, rows[i].Order});
    return takenOut;
}

void PlaylistContentOverwrite::WriteMemberships(std::span<const Group> groups)
{
    static const std::string gone = Sql(kMembershipsGone);
    static const std::string added = Sql(kMembershipsNew);
    for (const auto& group : groups) {
        const SqlArgs args{ToSqlValue(group.Record->Id), group.First,
                           group.First + group.Count - 1};
        connection_.Execute(gone, args);
        if (group.Count > 0)
            connection_.Execute(added, args);
    }
}

} // namespace tavlo::data
