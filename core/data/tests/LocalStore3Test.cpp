/*
 * Runs LocalStore3 against a small seeded Channels table and checks which rows come back and in
 * what order. The fixture inserts the owner records, then the items, and a membership link for
 * each item that has an owner. An item's number is its key, its Position and the end of its
 * address, and Numbers reduces results to these, so an expected list checks both content and
 * order. One test compares the generated search SQL as text; the others run queries on the seeds.
 */
#include "DataTestFixture.h"

#include "core/data/LocalStore3.h"

namespace tavlo::data {
namespace {

using testing::Key;
using Kind = models::ContentKind;
using Keys = std::vector<std::optional<base::Guid>>;

// Owners are numbered in the 900s and sections in the 800s, clear of the items' 1 to 7, so a query
// that compares the wrong key column cannot match by accident.
const base::Guid kOwner1 = Key(901);
const base::Guid kOwner2 = Key(902);
const base::Guid kOwner3 = Key(903);
const base::Guid kStoreSection1 = Key(801);
const base::Guid kStoreSection2 = Key(802);

// An item has two separate relations: section is stored in the row's own OwnerKey, while owner
// becomes a link row in another table.
struct Seed {
    int n;
    const char* name;
    Kind kind;
    bool flag;
    base::Guid section;
    std::optional<base::Guid> owner;
    const char* text1;
    const char* text5;
};

// Inserted out of position order; position = n.
const Seed kSeeds[] = {
    {6, "Show S01E02", Kind::Series, false, kStoreSection2, kOwner1, "Show", nullptr},
    {1, "News One", Kind::Live, true, kStoreSection1, kOwner1, nullptr, nullptr},
    {3, "Film_A", Kind::Film, true, kStoreSection2, kOwner1, nullptr, nullptr},
    {2, "Sports 100%", Kind::Live, false, kStoreSection1, kOwner1, nullptr, "radio"},
    {4, "It's Film", Kind::Film, false, kStoreSection2, kOwner2, nullptr, nullptr},
    {5, "Show S01E01", Kind::Series, true, kStoreSection1, kOwner2, "Show", nullptr},
    {7, "Hidden News", Kind::Live, false, kStoreSection2, std::nullopt, nullptr, "hidden"},
};

class LocalStore3Test : public testing::DataTest {
protected:
    LocalStore3Test()
    {
        // The third owner gets a record but no links, which gives the tests an owner that exists
        // and has no items.
        for (const auto& owner : {kOwner1, kOwner2, kOwner3}) {
            StoredRecordE record;
            record.Id = owner;
            Db().Insert(record);
        }
        for (const auto& seed : kSeeds) {
            ChannelEntity row;
            row.Id = Key(seed.n);
            row.Position = seed.n;
            row.Name = seed.name;
            row.Text3 = "http://host/" + std::to_string(seed.n);
            row.ContentKind = models::ToInt(seed.kind);
            row.Flag = seed.flag;
            row.OwnerKey = seed.section;
            // The null check comes first because a string must not be built from a null pointer;
            // the column then stays unset.
            if (seed.text1)
                row.Text1 = seed.text1;
            if (seed.text5)
                row.Text5 = seed.text5;
            // A search for series requires both numbers to be non-null, so a series row without
            // them would not be found.
            if (seed.kind == Kind::Series) {
                row.Number1 = 1;
                row.Number2 = seed.n;
            }
            Db().Insert(row);
            // Item 7 has no owner and so no link: queries by owner must miss it, while queries
            // over the table alone can return it.
            if (seed.owner) {
                StoredRecordG member;
                // Keys are linked as text, the same form in which the search statement compares
                // OwnerId.
                member.ItemId = row.Id.ToString();
                member.OwnerId = seed.owner->ToString();
                Db().Insert(member);
            }
        }
    }

    // Integer1 is where the model carries the row's Position.
    static std::vector<int> Numbers(const std::vector<models::ChannelModel>& models)
    {
        std::vector<int> numbers;
        for (const auto& model : models)
            numbers.push_back(model.Integer1);
        return numbers;
    }

    LocalStore3 store_{database_, mapper_};
};

TEST_F(LocalStore3Test, SearchStatementConditionsAreJoinedInOrder)
{
    const auto key = Key(77);
    struct Case {
        std::optional<Kind> kind;
        std::optional<base::Guid> key;
        Keys keys;
        std::string expected;
    };
    const std::string open = "SELECT * FROM Channels WHERE ";
    const std::string keyCondition =
        "Id IN (SELECT ItemId FROM Memberships WHERE OwnerId = '" + key.ToString() + "')";
    const std::string group =
        "OwnerKey IN ('" + kStoreSection1.ToString() + "', '" + kStoreSection2.ToString() + "')";
    const std::string match = "Name LIKE ? ESCAPE '\\'";
    const std::string close = " ORDER BY Position LIMIT 500";
    // Every kind: a part per kind in position order, merged, then the rows fetched.
    auto merged = [](const std::string& conditions) {
        std::string sql = "SELECT Channels.* FROM (";
        // The two ranges catch stored kinds outside 0 to 2, so each integer kind falls into
        // exactly one part and UNION ALL gives no duplicates.
        for (const char* kind : {"= 0", "= 1", "= 2", "< 0", "> 2"}) {
            // The text ends in an opening bracket only before the first part, so the separator
            // lands between parts and not in front.
            if (sql.back() != '(')
                sql += " UNION ALL ";
            // The numbered ?1 lets all five parts share one bound pattern; a plain ? would need a
            // value for each.
            sql += "SELECT rowid AS Found, Position, ContentKind FROM Channels WHERE " +
                   conditions + "ContentKind " + kind + " AND Name LIKE ?1 ESCAPE '\\'";
        }
        // ORDER BY 2, 3 means Position and then ContentKind. The limit applies before whole rows
        // are fetched, and CROSS JOIN keeps SQLite from swapping the tables, so the found rows
        // drive the fetch.
        return sql + " ORDER BY 2, 3 LIMIT 500) CROSS JOIN Channels ON Channels.rowid = Found";
    };
    // Empty entries in the key list are dropped. A list of nothing else adds no OwnerKey condition
    // at all, and a list of two sections with a gap gives an IN of two.
    const Case cases[] = {
        {std::nullopt, std::nullopt, {}, merged("")},
        {std::nullopt, std::nullopt, {std::nullopt, std::nullopt}, merged("")},
        {std::nullopt, key, {}, merged(keyCondition + " AND ")},
        {std::nullopt,
         std::nullopt,
         {kStoreSection1, std::nullopt, kStoreSection2},
         merged(group + " AND ")},
        {std::nullopt,
         key,
         {kStoreSection1, kStoreSection2},
         merged(keyCondition + " AND " + group + " AND ")},
        {Kind::Live, std::nullopt, {}, open + match + " AND ContentKind = 0" + close},
        {Kind::Film,
         key,
         {kStoreSection1},
         open + keyCondition + " AND OwnerKey IN ('" + kStoreSection1.ToString() + "') AND " +
             match + " AND ContentKind = 1" + close},
        {Kind::Series,
         std::nullopt,
         {},
         open + match + " AND ContentKind = 2 AND Number1 IS NOT NULL AND Number2 IS NOT NULL" +
             close},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(LocalStore3::BuildSearchStatement(c.kind, c.key, c.keys), c.expected);
    }
}

TEST_F(LocalStore3Test, SearchMatchesCallerTextLiterally)
{
    struct Case {
        std::optional<std::string> text;
        std::optional<Kind> kind;
        std::optional<base::Guid> key;
        Keys keys;
        std::vector<int> expected;
    };
    // A caller's % and _ are ordinary characters: "%" finds only "Sports 100%" and "_" only
    // "Film_A", where unescaped wildcards would match every name. Case is ignored, and with no
    // text the other filters alone decide. In the last case item 3 also has "film" in its name but
    // is linked to the first owner, so only 4 remains.
    const Case cases[] = {
        {std::string("news"), std::nullopt, std::nullopt, {}, {1, 7}},
        {std::string("NEWS"), Kind::Live, kOwner1, {}, {1}},
        {std::string("it's"), std::nullopt, std::nullopt, {}, {4}},
        {std::string("100%"), std::nullopt, std::nullopt, {}, {2}},
        {std::string("%"), std::nullopt, std::nullopt, {}, {2}},
        {std::string("_"), std::nullopt, std::nullopt, {}, {3}},
        {std::string("' OR 1=1 --"), std::nullopt, std::nullopt, {}, {}},
        {std::nullopt, std::nullopt, std::nullopt, {kStoreSection1}, {1, 2, 5}},
        {std::string("show"), Kind::Series, std::nullopt, {kStoreSection2}, {6}},
        {std::string("film"), Kind::Film, kOwner2, {kStoreSection1, kStoreSection2}, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(Numbers(Wait(store_.SearchAsync(c.text, c.kind, c.key, c.keys))), c.expected);
    }
    EXPECT_EQ(Numbers(Wait(store_.SearchKindOneAsync("film", std::nullopt, {}))),
              (std::vector<int>{3, 4}));
    // All three live names contain an s in some case: News One, Sports 100% and Hidden News.
    EXPECT_EQ(Numbers(Wait(store_.SearchKindZeroAsync("s", std::nullopt, {}))),
              (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(Numbers(Wait(store_.SearchKindTwoAsync("", std::nullopt, {}))),
              (std::vector<int>{5, 6}));
}

TEST_F(LocalStore3Test, TableQueriesFilterAndOrderByPosition)
{
    // The owner here is the section in the row's OwnerKey, not a membership link, so items 1, 2
    // and 5 come back although 5 is linked to another owner than 1 and 2.
    EXPECT_EQ(Numbers(Wait(store_.GetByOwnerAsync(kStoreSection1))), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(Numbers(Wait(store_.GetKindZeroAsync())), (std::vector<int>{1, 2, 7}));
    // Item 7 drops out but item 2 stays although its Text5 is set as well, so a non-null Text5 is
    // not enough to exclude a row.
    EXPECT_EQ(Numbers(Wait(store_.GetKindZeroFilteredAsync())), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(Wait(store_.GetKindZeroByOwnerAsync(kStoreSection2))), (std::vector<int>{7}));
    EXPECT_EQ(Numbers(Wait(store_.GetKindOneByOwnerAsync(kStoreSection2))),
              (std::vector<int>{3, 4}));
    EXPECT_EQ(Numbers(Wait(store_.GetMarkedByOwnerAsync(kStoreSection1))),
              (std::vector<int>{1, 5}));
    EXPECT_EQ(Numbers(Wait(store_.GetMarkedByOwnerAndKindAsync(kStoreSection2, Kind::Film))),
              (std::vector<int>{3}));
    // Without a kind, marked rows of all kinds come back, still ordered by Position.
    EXPECT_EQ(Numbers(Wait(store_.GetMarkedAsync(std::nullopt))), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Numbers(Wait(store_.GetMarkedAsync(Kind::Film))), (std::vector<int>{3}));
}

TEST_F(LocalStore3Test, StatementsOverOwnerRecords)
{
    // Goes through the membership links, so the items come from both sections. Item 6 was inserted
    // first but is listed last.
    EXPECT_EQ(Numbers(Wait(store_.GetRowsForKeyAsync(kOwner1))), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(Numbers(Wait(store_.GetRowsForKeyOfKindAsync(kOwner1, Kind::Live))),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(Wait(store_.GetKindTwoForKeyAsync(kOwner2))), (std::vector<int>{5}));
    EXPECT_EQ(Wait(store_.CountRowsForKeyOfKindAsync(kOwner1, Kind::Film)), 1);
    EXPECT_EQ(Wait(store_.CountRowsForKeyOfKindAsync(kOwner3, Kind::Film)), 0);
    // The second owner has items 4 and 5, and first means the lowest Position.
    EXPECT_EQ(Wait(store_.GetFirstRowForKeyAsync(kOwner2))->Integer1, 4);
    EXPECT_FALSE(Wait(store_.GetFirstRowForKeyAsync(kOwner3)));
    EXPECT_EQ(Numbers(Wait(store_.GetKindTwoByTextAsync("Show"))), (std::vector<int>{5, 6}));
    // A missing text gives an empty list; it does not mean "any text", which would return 5 and 6.
    EXPECT_TRUE(Wait(store_.GetKindTwoByTextAsync(std::nullopt)).empty());
}

TEST_F(LocalStore3Test, HasRowForKeyOnlyForAMatchingItem)
{
    struct Case {
        base::Guid key;
        std::optional<std::string> text;
        bool expected;
    };
    // Both halves must hold for the same item: address 4 exists but is linked to the second owner,
    // so the first owner gets false. A missing address gives false even for an owner with items.
    const Case cases[] = {
        {kOwner1, std::string("http://host/2"), true},
        {kOwner1, std::string("http://host/4"), false},
        {kOwner3, std::string("http://host/2"), false},
        {kOwner2, std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wait(store_.HasRowForKeyAsync(c.key, c.text)), c.expected);
}

TEST_F(LocalStore3Test, FindByTextWithAndWithoutKey)
{
    EXPECT_EQ(Wait(store_.FindByTextAsync("http://host/4", std::nullopt))->Integer1, 4);
    // The key narrows the lookup: the address exists, but item 4 is not linked to this owner.
    EXPECT_FALSE(Wait(store_.FindByTextAsync("http://host/4", kOwner1)));
    EXPECT_EQ(Wait(store_.FindByTextAsync("http://host/4", kOwner2))->Integer1, 4);
    // A lone quote must be treated as text and find nothing; placed raw in the SQL it would break
    // the statement.
    EXPECT_FALSE(Wait(store_.FindByTextAsync("'", std::nullopt)));
}

TEST_F(LocalStore3Test, GenericReadsByKeyAndAll)
{
    EXPECT_FALSE(Wait(store_.GetAsync(Key(500))));
    const auto found = Wait(store_.GetAsync(Key(3)));
    ASSERT_TRUE(found);
    // The row's Name comes back as the model's Text2.
    EXPECT_EQ(found->Text2, "Film_A");
    EXPECT_EQ(found->Id, Key(3));
    // The full read includes item 7, which has no owner.
    EXPECT_EQ(Wait(store_.GetAllAsync()).size(), std::size(kSeeds));
}

} // namespace
} // namespace tavlo::data
