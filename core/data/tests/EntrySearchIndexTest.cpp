#include "DataTestFixture.h"

#include "core/data/EntrySearchIndex.h"
#include "core/data/LocalStore3.h"
#include "core/data/SqlText.h"

#include <random>

namespace tavlo::data {
namespace {

using testing::Key;
using Kind = models::ContentKind;
using Keys = std::vector<std::optional<base::Guid>>;

const base::Guid kSection1 = Key(7001);
const base::Guid kSection2 = Key(7002);
const base::Guid kOwner = Key(7101);

class EntrySearchIndexTest : public testing::DataTest {
protected:
    static ChannelEntity Row(int n, std::string name)
    {
        ChannelEntity row;
        row.Id = Key(n);
        row.Position = n;
        row.Name = std::move(name);
        row.ContentKind = models::ToInt(n % 3 == 0   ? Kind::Live
                                        : n % 3 == 1 ? Kind::Film
                                                     : Kind::Series);
        if (n % 3 == 2) {
            row.Number1 = 1;
            row.Number2 = n;
        }
        row.OwnerKey = n % 2 == 0 ? kSection1 : kSection2;
        return row;
    }

    // Names built from words in several spellings, with the characters LIKE treats specially.
    void Seed(int count)
    {
        static const char* kWords[] = {"News",  "news",    "NEWS", "Sport",       "Über",
                                       "über",  "Ünïcødé", "100%", "a_b",         "say \"hi\"",
                                       "Drama", "Kids",    "It's", "back\\slash", "Ξένα"};
        std::mt19937 random(25);
        std::vector<ChannelEntity> rows;
        for (int n = 1; n <= count; ++n)
            rows.push_back(Row(n, std::string(kWords[random() % std::size(kWords)]) + " " +
                                      kWords[random() % std::size(kWords)] + " " +
                                      std::to_string(n)));
        // Every fifth row has no name at all.
        for (std::size_t i = 4; i < rows.size(); i += 5)
            rows[i].Name.reset();
        // A few rows of kinds outside the three.
        for (std::size_t i = 10; i < rows.size(); i += 97)
            rows[i].ContentKind = i % 2 == 0 ? 7 : -1;
        Db().RunInTransaction(
            [&] { Db().WriteRows<ChannelEntity>(rows, Connection::RowWrite::Insert); });
        StoredRecordE owner;
        owner.Id = kOwner;
        Db().Insert(owner);
        for (int n = 1; n <= count; n += 7) {
            StoredRecordG member;
            member.ItemId = Key(n).ToString();
            member.OwnerId = kOwner.ToString();
            Db().Insert(member);
        }
    }

    static std::vector<std::int64_t> Positions(const std::vector<ChannelEntity>& rows)
    {
        std::vector<std::int64_t> positions;
        for (const auto& row : rows)
            positions.push_back(row.Position);
        return positions;
    }
    static std::vector<std::int64_t> Positions(const std::vector<models::ChannelModel>& models)
    {
        std::vector<std::int64_t> positions;
        for (const auto& model : models)
            positions.push_back(model.Integer1);
        return positions;
    }

    // What a search answered before the index existed: every row read through LIKE, in
    // position order.
    std::vector<std::int64_t> ByScan(const std::optional<std::string>& text,
                                     std::optional<Kind> kind, std::optional<base::Guid> key,
                                     const Keys& keys)
    {
        std::string sql = "SELECT * FROM Channels NOT INDEXED WHERE Name LIKE ? ESCAPE '\\'";
        if (kind)
            sql += " AND ContentKind = " + std::to_string(models::ToInt(*kind));
        if (kind == Kind::Series)
            sql += " AND Number1 IS NOT NULL AND Number2 IS NOT NULL";
        if (key)
            sql += " AND Id IN (SELECT ItemId FROM Memberships WHERE OwnerId = '" +
                   key->ToString() + "')";
        std::string groups;
        for (const auto& group : keys)
            if (group)
                groups += (groups.empty() ? "'" : ", '") + group->ToString() + "'";
        if (!groups.empty())
            sql += " AND OwnerKey IN (" + groups + ")";
        return Positions(Db().Query<ChannelEntity>(sql + " ORDER BY Position LIMIT 500",
                                                   {ContainsPattern(text)}));
    }

    std::int64_t IndexedRowsFor(const std::string& text)
    {
        return Db().Scalar(std::string("SELECT count(*) FROM ") + EntrySearchIndex::kTable +
                               " WHERE " + EntrySearchIndex::kTable + " MATCH ?",
                           {EntrySearchIndex::ContainsQuery(text)});
    }

    // The b-trees the index is split into: a search looks each trigram up in every one.
    std::int64_t IndexSegments()
    {
        return Db().Scalar(std::string("SELECT count(DISTINCT segid) FROM ") +
                           EntrySearchIndex::kTable + "_idx");
    }

    // FTS5's own check of the index against the rows it indexes.
    void ExpectIndexMatchesRows()
    {
        EXPECT_NO_THROW(Db().Execute(std::string("INSERT INTO ") + EntrySearchIndex::kTable + "(" +
                                     EntrySearchIndex::kTable +
                                     ", rank) VALUES ('integrity-check', 1)"));
    }

    LocalStore3 store_{database_, mapper_};
};

TEST_F(EntrySearchIndexTest, SearchAnswersWhatTheScanAnswers)
{
    // Enough rows that "news" has more candidates than a rare text, so both forms run.
    Seed(6000);
    struct Case {
        std::optional<std::string> text;
        std::optional<Kind> kind;
        std::optional<base::Guid> key;
        Keys keys;
    };
    const Case cases[] = {
        {"news", std::nullopt, std::nullopt, {}}, // common, every spelling
        {"NEWS", Kind::Live, std::nullopt, {}},   // common, one kind
        {"sport 1", std::nullopt, std::nullopt, {kSection1}},
        {"sport", std::nullopt, std::nullopt, {}}, // a page of candidates early: scanned
        {"sport", Kind::Film, std::nullopt, {kSection2}},
        {"drama", std::nullopt, kOwner, {}}, // the same density with a key: from candidates
        {"Drama News 12", std::nullopt, std::nullopt, {}}, // rare
        {"über", std::nullopt, std::nullopt, {}},          // LIKE folds ASCII only
        {"ÜBER", std::nullopt, std::nullopt, {}},
        {"ünïcødé", std::nullopt, std::nullopt, {}},
        {"Ξένα", Kind::Series, std::nullopt, {}},
        {"100%", std::nullopt, std::nullopt, {}}, // LIKE's wildcards are plain text
        {"a_b", Kind::Film, std::nullopt, {}},
        {"say \"hi\"", std::nullopt, std::nullopt, {}}, // quotes of the index's query
        {"back\\slash", std::nullopt, std::nullopt, {}},
        {"it's", std::nullopt, kOwner, {}},
        {"zzz", std::nullopt, std::nullopt, {}}, // no match
        {"ne", std::nullopt, std::nullopt, {}},  // too short for the index
        {"", Kind::Live, std::nullopt, {}},
        {"", std::nullopt, kOwner, {}},
        {"s", std::nullopt, std::nullopt, {kSection1, kSection2}},
        {std::nullopt, std::nullopt, std::nullopt, {kSection2}},
    };
    std::size_t nonEmpty = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        const auto expected = ByScan(c.text, c.kind, c.key, c.keys);
        nonEmpty += !expected.empty();
        EXPECT_EQ(Positions(Wait(store_.SearchAsync(c.text, c.kind, c.key, c.keys))), expected);
    }
    // Every case finds rows but "zzz" and "ünïcødé" (LIKE does not fold 'Ü', the index does).
    EXPECT_EQ(nonEmpty, std::size(cases) - 2);
    ExpectIndexMatchesRows();
}

TEST_F(EntrySearchIndexTest, APageOfCandidatesNearTheStartMakesATextCommon)
{
    const auto page = EntrySearchIndex::kPageOfResults;
    const auto near = EntrySearchIndex::kRowsOfAPageOfACommonText;
    struct Case {
        const char* what;
        std::int64_t matches;
        // Every how many rows a name matches.
        std::int64_t spacing;
        bool judgeByDensity;
        bool common;
    };
    const Case cases[] = {
        {"a page within the rows near the start", page + 100, 2, true, true},
        {"the same when the scan's cost cannot be judged", page + 100, 2, false, false},
        {"less than a page, however dense", page - 1, 1, true, false},
        {"a page that ends beyond them", page + 100, near / page + 1, true, false},
        {"more than a rare text has", EntrySearchIndex::kMostCandidatesOfARareText + 1, 1, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Db().Execute("DELETE FROM Channels");
        std::vector<ChannelEntity> rows;
        for (std::int64_t n = 1; n <= c.matches * c.spacing; ++n)
            rows.push_back(Row(static_cast<int>(n), n % c.spacing == 0 ? "Wanted One" : "Other"));
        Db().RunInTransaction(
            [&] { Db().WriteRows<ChannelEntity>(rows, Connection::RowWrite::Insert); });

        const auto candidates = EntrySearchIndex::RareCandidates(
            Db(), EntrySearchIndex::ContainsQuery("wanted"), c.judgeByDensity);

        EXPECT_EQ(!candidates, c.common);
        if (candidates) {
            EXPECT_EQ(Db().Scalar("SELECT count(*) FROM json_each(?)", {*candidates}), c.matches);
        }
    }
}

TEST_F(EntrySearchIndexTest, StaysInStepWithInsertsRenamesDeletesAndRollbacks)
{
    Db().Insert(Row(1, "Alpha Channel"));
    auto renamed = Row(2, "Bravo Channel");
    Db().Insert(renamed);
    Db().Insert(Row(3, "Charlie Channel"));
    EXPECT_EQ(IndexedRowsFor("channel"), 3);

    renamed.Name = "Delta Station";
    Db().Upsert(renamed);
    Db().Execute("DELETE FROM Channels WHERE Position = 3");
    EXPECT_THROW(Db().RunInTransaction([&] {
        Db().Insert(Row(4, "Echo Channel"));
        throw std::runtime_error("fails half-way");
    }),
                 std::runtime_error);
    // An upsert of a row as it is changes nothing.
    Db().Upsert(Row(1, "Alpha Channel"));
    // Rows added, renamed and removed again before their transaction ends.
    Db().RunInTransaction([&] {
        Db().Insert(Row(5, "Foxtrot Channel"));
        auto row = Row(6, "Golf Channel");
        Db().Insert(row);
        row.Name = "Hotel Station";
        Db().Upsert(row);
        Db().Execute("DELETE FROM Channels WHERE Position = 5");
    });

    EXPECT_EQ(IndexedRowsFor("channel"), 1);
    EXPECT_EQ(IndexedRowsFor("bravo"), 0);
    EXPECT_EQ(IndexedRowsFor("delta"), 1);
    EXPECT_EQ(IndexedRowsFor("echo"), 0);
    EXPECT_EQ(IndexedRowsFor("foxtrot"), 0);
    EXPECT_EQ(IndexedRowsFor("golf"), 0);
    EXPECT_EQ(
        Positions(Wait(store_.SearchAsync(std::string("station"), std::nullopt, std::nullopt, {}))),
        (std::vector<std::int64_t>{2, 6}));
    ExpectIndexMatchesRows();
}

TEST_F(EntrySearchIndexTest, AnImportWrittenInOneTransactionLeavesTheIndexInOneSegment)
{
    // As many names as an import of this size writes: with FTS5's default pending size they
    // were written out as several segments within the one statement that indexes them.
    std::vector<ChannelEntity> rows;
    for (int n = 1; n <= 40000; ++n)
        rows.push_back(Row(n, "Drama News Channel " + std::to_string(n * 7919)));
    Db().RunInTransaction(
        [&] { Db().WriteRows<ChannelEntity>(rows, Connection::RowWrite::Insert); });

    EXPECT_EQ(IndexSegments(), 1);
    EXPECT_EQ(IndexedRowsFor("news channel"), 40000);
    ExpectIndexMatchesRows();
}

TEST_F(EntrySearchIndexTest, ReloadsOfAPlaylistKeepTheIndexInFewSegments)
{
    // Another playlist's rows, which every merge keeps.
    std::vector<ChannelEntity> others;
    for (int n = 1; n <= 200; ++n) {
        auto row = Row(n, "Other Channel " + std::to_string(n));
        row.OwnerKey = kSection2;
        others.push_back(std::move(row));
    }
    Db().RunInTransaction(
        [&] { Db().WriteRows<ChannelEntity>(others, Connection::RowWrite::Insert); });
    // Each reload as the playlist's swap makes it: the old rows taken out of the index and
    // deleted, the new ones written, all in one transaction.
    auto reload = [&](int round) {
        std::vector<ChannelEntity> rows;
        for (int n = 1; n <= 300; ++n) {
            auto row = Row(round * 1000 + n,
                           "Round " + std::to_string(round) + " Channel " + std::to_string(n));
            row.OwnerKey = kSection1;
            rows.push_back(std::move(row));
        }
        Db().RunInTransaction([&] {
            EntrySearchIndex::TakeOutOwner(Db(), kSection1.ToString());
            Db().Execute("DELETE FROM Channels WHERE OwnerKey = ?", {ToSqlValue(kSection1)});
            Db().WriteRows<ChannelEntity>(rows, Connection::RowWrite::Insert);
        });
    };
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        reload(round);
        // The other rows and the new ones: no entries of rows deleted.
        EXPECT_LE(IndexSegments(), 2);
        for (const char* text : {"channel 12", "round 1 ", "Round 10", "other"})
            EXPECT_EQ(Positions(Wait(
                          store_.SearchAsync(std::string(text), std::nullopt, std::nullopt, {}))),
                      ByScan(std::string(text), std::nullopt, std::nullopt, {}));
    }
    EXPECT_EQ(IndexedRowsFor("channel"), 500);
    ExpectIndexMatchesRows();
}

TEST_F(EntrySearchIndexTest, AnIndexSplitBySmallWritesIsMergedOnceOnOpening)
{
    // The index as an older version left it: no pending size of its own, and one segment per
    // transaction that wrote rows.
    for (int part = 0; part < 5; ++part)
        Db().RunInTransaction([&] {
            for (int n = part * 100 + 1; n <= part * 100 + 100; ++n)
                Db().Insert(
                    Row(n, "Part " + std::to_string(part) + " Channel " + std::to_string(n)));
        });
    Db().Execute(std::string("DELETE FROM ") + EntrySearchIndex::kTable +
                 "_config WHERE k = 'hashsize'");
    ASSERT_EQ(IndexSegments(), 5);
    const auto before = ByScan(std::string("channel 4"), std::nullopt, std::nullopt, {});

    Open();

    EXPECT_EQ(IndexSegments(), 1);
    EXPECT_EQ(Positions(Wait(
                  store_.SearchAsync(std::string("channel 4"), std::nullopt, std::nullopt, {}))),
              before);
    ExpectIndexMatchesRows();
    // Opened again, the merged index is left as it is.
    Db().Insert(Row(501, "Part 5 Channel 501"));
    Open();
    EXPECT_EQ(IndexSegments(), 2);
}

TEST_F(EntrySearchIndexTest, ADatabaseMadeBeforeTheIndexGetsItOnOpening)
{
    // The database as it was before the index: rows, no index table and no triggers.
    Db().Insert(Row(1, "Foxtrot Channel"));
    for (const char* statement :
         {"DROP TRIGGER Channels_SearchDelete", "DROP TRIGGER Channels_SearchUpdate",
          "DROP TABLE ChannelsSearch"})
        Db().Execute(statement);
    Db().Execute("INSERT INTO Channels (Id, Name, OwnerKey, Position) VALUES (?, ?, ?, 2)",
                 {ToSqlValue(Key(2)), std::string("Golf Channel"), ToSqlValue(kSection1)});

    Open();

    EXPECT_EQ(IndexedRowsFor("channel"), 2);
    EXPECT_EQ(
        Positions(Wait(store_.SearchAsync(std::string("golf"), std::nullopt, std::nullopt, {}))),
        (std::vector<std::int64_t>{2}));
    ExpectIndexMatchesRows();
}

} // namespace
} // namespace tavlo::data
