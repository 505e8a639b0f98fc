#include "core/data/EntrySearchIndex.h"

#include "core/data/Connection.h"
#include "core/data/SqlNames.h"

#include <fmt/format.h>

namespace tavlo::data {

using namespace names;

namespace {

// An external-content index: it holds the trigrams only and reads names from Channels.
constexpr const char* kCreateTable =
    "CREATE VIRTUAL TABLE {0} USING fts5(Name, content='{1}', content_rowid='rowid', "
    "tokenize='trigram')";
constexpr const char* kRebuild = "INSERT INTO {0}({0}) VALUES ('rebuild')";
// Deletions and renames reach the index through triggers, whatever statement makes them. New
// rows do not: FTS5 writes its pending terms to disk at every statement that a trigger makes
// write to it, which for one insert per row costs ten times the insert itself. The connection
// adds a transaction's new rows in one statement before it commits (TableDef::AfterInserts).
constexpr const char* kTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS {1}_SearchDelete AFTER DELETE ON {1} BEGIN "
    "INSERT INTO {0}({0}, rowid, Name) VALUES ('delete', old.rowid, old.Name); END",
    "CREATE TRIGGER IF NOT EXISTS {1}_SearchUpdate AFTER UPDATE OF Name ON {1} "
    "WHEN old.Name IS NOT new.Name BEGIN "
    "INSERT INTO {0}({0}, rowid, Name) VALUES ('delete', old.rowid, old.Name); "
    "INSERT INTO {0}(rowid, Name) VALUES (new.rowid, new.Name); END",
};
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
            connection.Execute(fmt::format(kRebuild, kTable));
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
