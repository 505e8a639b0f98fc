#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::data {

class Connection;

// The full-text index over the entries' names (an FTS5 table with the trigram tokenizer over
// Channels), which answers a name search without reading every row. It is kept in step with the
// rows inside the same transactions as the writes: triggers for deletions and renames, the
// connection's AfterInserts step for new rows. It only narrows the candidates: the search still
// applies its `Name LIKE` condition to them, so its results stay exactly those of a scan.
class EntrySearchIndex {
public:
    static constexpr const char* kTable = "ChannelsSearch";
    // Trigrams: a text of fewer characters cannot be looked up in the index.
    static constexpr std::size_t kShortestText = 3;

    // Creates the index and its triggers when missing. A database made before the index
    // existed gets it filled from its rows once, here.
    static void Create(Connection& connection);

    // The statement that indexes the rows a transaction added (see TableDef::AfterInserts).
    static const std::string& AfterInserts();

    // Takes the rows of one owner (its OwnerKey) out of the index in one statement, before they
    // are deleted: the deletion's trigger then finds them gone and does nothing, where a row at
    // a time would make the index write itself out at every row. The index is then merged into
    // one segment, the rows taken out left out of it, when it held any of them (a reload) or is
    // split into more than kMostSegments: otherwise a reload leaves the old rows' entries and
    // their deletion in the index, and a search reads through both (a rare text cost 15 to 30 ms
    // instead of under one after a reload of 200,000 entries).
    static void TakeOutOwner(Connection& connection, const std::string& ownerKey);
    static constexpr std::int64_t kMostSegments = 4;

    // Takes the listed rows (a JSON array of rowids) out of the index in one statement, before
    // they are deleted or moved to another rowid; answers how many the index held.
    static std::int64_t TakeOutRows(Connection& connection, const std::string& rowids);
    // After rows were taken out of the index and the rest of their owner's rows kept: merges the
    // index into one segment when the rows taken out were at least a tenth of the rows kept (a
    // search reads through their old entries otherwise) or it is split into more than
    // kMostSegments. A few taken out do not slow a search, and a merge rewrites the whole index.
    static void MergeAfterTakingOut(Connection& connection, std::int64_t takenOut,
                                    std::int64_t rowsKept);

    // True when the index can narrow a search for this text.
    static bool CanNarrow(const std::optional<std::string>& text);

    // At most this many candidates make a text rare: fetching and ordering them costs less than
    // reading the position index until the page of results is full.
    static constexpr std::int64_t kMostCandidatesOfARareText = 2000;
    // A search answers a page of this many rows.
    static constexpr std::int64_t kPageOfResults = 500;
    // A page of candidates found within this many rows of the table's start makes a text common:
    // rows are stored in position order, so a scan in position order fills its page about as
    // early, for less than reading the rest of the candidates and fetching them would cost.
    static constexpr std::int64_t kRowsOfAPageOfACommonText = 16000;

    // The rows whose names may contain the text the query was made of, as a JSON array of
    // rowids (the form `json_each` reads). Nothing when the text is common: more than
    // kMostCandidatesOfARareText candidates (no more than one past that is read), or, when
    // `judgeByDensity` (a scan that reads the position index only), a page of them within
    // kRowsOfAPageOfACommonText rows of the start (then only that page is read).
    static std::optional<std::string> RareCandidates(Connection& connection,
                                                     const std::string& query, bool judgeByDensity);

    // The FTS5 query matching names that contain the text (case folded), as one quoted phrase.
    static std::string ContainsQuery(std::string_view text);

private:
    // Merges the index into one segment when rows taken out left their old entries in it, or
    // when it is split into more than kMostSegments.
    static void MergeWhen(Connection& connection, bool oldEntriesLeft);
};

} // namespace tavlo::data
