#include "core/data/EntrySearchIndex.h"

#include "core/data/Connection.h"
#include "core/data/SqlNames.h"

#include <fmt/format.h>

#include <limits>

namespace tavlo::data {

using namespace names;

namespace {

// An external-content index: it holds the trigrams only and reads names from Channels.
constexpr const char* kCreateTable =
    "CREATE VIRTUAL TABLE {0} USING fts5(Name, content='{1}', content_rowid='rowid', "
    "tokenize='trigram')";
constexpr const char* kRebuild = "INSERT INTO {0}({0}) VALUES ('rebuild')";
// Every transaction adds a small segment; merging sixteen at a time instead of four writes each
// posting fewer times (a quarter less time for a large playlist saved in 500-row transactions).
constexpr const char* kMergeLess = "INSERT INTO {0}({0}, rank) VALUES ('automerge', 16)";
// A statement that indexes many rows (an import's swap, the filling below) writes its pending
// terms out as a new segment whenever they reach this size, and a search looks every trigram up
// in every segment: with FTS5's 1 MiB a 200,000-entry import left ten segments, and a rare
// text's lookup cost five times what it costs in one. 16 MiB leaves one, at the same write time;
// the memory is taken only while such a statement runs.
constexpr int kPendingTermsBytes = 16 * 1024 * 1024;
constexpr const char* kPendingTermsSize = "INSERT INTO {0}({0}, rank) VALUES ('hashsize', {1})";
constexpr const char* kPendingTermsSizeSet =
    "SELECT count(*) FROM {0}_config WHERE k = 'hashsize' AND v = {1}";
// Merges every segment into one.
constexpr const char* kOptimize = "INSERT INTO {0}({0}) VALUES ('optimize')";
// Deletions and renames reach the index through triggers, whatever statement makes them. New
// rows do not: FTS5 writes its pending terms to disk at every statement that a trigger makes
// write to it, which for one insert per row costs ten times the insert itself. The connection
// adds a transaction's new rows in one statement before it commits (TableDef::AfterInserts).
// A row added in the running transaction is not indexed yet (the AfterInserts step indexes it
// with its last name), so the triggers touch only rows the index holds: its docsize table has a
// row for each of them.
constexpr const char* kTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS {1}_SearchDelete AFTER DELETE ON {1} "
    "WHEN EXISTS (SELECT 1 FROM {0}_docsize WHERE id = old.rowid) BEGIN "
    "INSERT INTO {0}({0}, rowid, Name) VALUES ('delete', old.rowid, old.Name); END",
    "CREATE TRIGGER IF NOT EXISTS {1}_SearchUpdate AFTER UPDATE OF Name ON {1} "
    "WHEN old.Name IS NOT new.Name AND EXISTS (SELECT 1 FROM {0}_docsize WHERE id = old.rowid) "
    "BEGIN "
    "INSERT INTO {0}({0}, rowid, Name) VALUES ('delete', old.rowid, old.Name); "
    "INSERT INTO {0}(rowid, Name) VALUES (new.rowid, new.Name); END",
};
constexpr const char* kBeforeOwnerDeleted =
    "INSERT INTO {0}({0}, rowid, Name) SELECT 'delete', rowid, Name FROM {1} WHERE OwnerKey = ? "
    "AND EXISTS (SELECT 1 FROM {0}_docsize WHERE id = {1}.rowid)";
constexpr const char* kBeforeRowsChanged =
    "INSERT INTO {0}({0}, rowid, Name) SELECT 'delete', rowid, Name FROM {1} WHERE rowid IN "
    "(SELECT value FROM json_each(?)) AND EXISTS (SELECT 1 FROM {0}_docsize WHERE id = {1}.rowid)";
constexpr const char* kAfterInserts =
    "INSERT INTO {0}(rowid, Name) SELECT rowid, Name FROM {1} WHERE rowid > ?";

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

} // namespace

void EntrySearchIndex::Create(Connection& connection)
{
    auto create = [&] {
        const bool exists =
            connection.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                              "name = ?",
                              {std::string(kTable)}) > 0;
        if (!exists) {
            connection.Execute(fmt::format(kCreateTable, kTable, kChannels));
            connection.Execute(fmt::format(kMergeLess, kTable));
            connection.Execute(fmt::format(kPendingTermsSize, kTable, kPendingTermsBytes));
            connection.Execute(fmt::format(kRebuild, kTable));
        } else if (connection.Scalar(
                       fmt::format(kPendingTermsSizeSet, kTable, kPendingTermsBytes)) == 0) {
            // An index made with the small pending size is likely split into many segments by
            // the imports it has seen: merged once, here, and kept in few from now on.
            connection.Execute(fmt::format(kPendingTermsSize, kTable, kPendingTermsBytes));
            connection.Execute(fmt::format(kOptimize, kTable));
        }
        for (const auto* trigger : kTriggers)
            connection.Execute(fmt::format(fmt::runtime(trigger), kTable, kChannels));
    };
    connection.RunInTransaction(create);
}

const std::string& EntrySearchIndex::AfterInserts()
{
    static const std::string statement = fmt::format(kAfterInserts, kTable, kChannels);
    return statement;
}

void EntrySearchIndex::TakeOutOwner(Connection& connection, const std::string& ownerKey)
{
    static const std::string takeOut = fmt::format(kBeforeOwnerDeleted, kTable, kChannels);
    MergeWhen(connection, connection.Execute(takeOut, {ownerKey}) > 0);
}

void EntrySearchIndex::MergeWhen(Connection& connection, bool oldEntriesLeft)
{
    static const std::string segments =
        fmt::format("SELECT count(DISTINCT segid) FROM {0}_idx", kTable);
    if (oldEntriesLeft || connection.Scalar(segments) > kMostSegments)
        connection.Execute(fmt::format(kOptimize, kTable));
}

std::int64_t EntrySearchIndex::TakeOutRows(Connection& connection, const std::string& rowids)
{
    static const std::string takeOut = fmt::format(kBeforeRowsChanged, kTable, kChannels);
    return connection.Execute(takeOut, {rowids});
}

void EntrySearchIndex::MergeAfterTakingOut(Connection& connection, std::int64_t takenOut,
                                           std::int64_t rowsKept)
{
    MergeWhen(connection, takenOut > 0 && takenOut * 10 >= rowsKept);
}

std::optional<std::string> EntrySearchIndex::RareCandidates(Connection& connection,
                                                            const std::string& query,
                                                            bool judgeByDensity)
{
    // Read in two parts, the second from where the first stopped, so a common text is told
    // from its first page.
    static const std::string candidates =
        fmt::format("SELECT rowid FROM {0} WHERE {0} MATCH ? AND rowid > ? LIMIT ?", kTable);
    static const std::string firstRow =
        fmt::format("SELECT ifnull(min(rowid), 0) FROM {0}", kChannels);
    std::string array = "[";
    std::int64_t count = 0;
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    auto read = [&](std::int64_t most) {
        connection.ForEachRow(candidates, {query, last, most}, [&](const Statement& row) {
            last = row.GetInt64(0);
            if (count++ > 0)
                array += ',';
            array += std::to_string(last);
        });
    };
    if (judgeByDensity) {
        read(kPageOfResults);
        if (count == kPageOfResults &&
            last - connection.Scalar(firstRow) < kRowsOfAPageOfACommonText)
            return std::nullopt;
        if (count < kPageOfResults) {
            array += ']';
            return array;
        }
    }
    read(kMostCandidatesOfARareText + 1 - count);
    if (count > kMostCandidatesOfARareText)
        return std::nullopt;
    array += ']';
    return array;
}

bool EntrySearchIndex::CanNarrow(const std::optional<std::string>& text)
{
    return text && CharacterCount(*text) >= kShortestText;
}

std::string EntrySearchIndex::ContainsQuery(std::string_view text)
{
    std::string query = "\"";
    for (const char c : text) {
        if (c == '"')
            query += '"';
        query += c;
    }
    query += '"';
    return query;
}

} // namespace tavlo::data
