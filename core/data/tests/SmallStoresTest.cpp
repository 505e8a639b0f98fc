/*
 * Runs the small lookup stores against a few rows with numbered keys. Each test builds its store
 * on the fixture's database, asks before or after inserting rows, and compares the keys or values
 * that come back. Quotes in texts, null arguments, empty tables and rows that share a text are
 * covered along the way. Several tests insert keys out of numeric order or give them opposing
 * dates, so that the order of a result can be told apart from the order of its keys.
 */
#include "DataTestFixture.h"

#include "core/data/LocalStore10.h"
#include "core/data/LocalStore11.h"
#include "core/data/LocalStore12.h"
#include "core/data/LocalStore2.h"
#include "core/data/LocalStore4.h"
#include "core/data/LocalStore5.h"
#include "core/data/LocalStore6.h"
#include "core/data/LocalStore7.h"
#include "core/data/LocalStore8.h"

namespace tavlo::data {
namespace {

using base::DateTime;
using base::DateTimeKind;
using testing::Key;

class SmallStoresTest : public testing::DataTest {};

TEST_F(SmallStoresTest, RecordAByKindAndText)
{
    LocalStore2 store(database_, mapper_);
    // An empty table gives an empty optional, not an error.
    EXPECT_FALSE(Wait(store.FindFirstByKindAsync(3)));
    StoredRecordA row;
    row.Id = Key(1);
    row.Integer2 = 3;
    // The quote would end a text literal early if the store pasted it into its SQL.
    row.Text = "a'b";
    Db().Insert(row);
    EXPECT_EQ(Wait(store.FindFirstByKindAsync(3))->Id, Key(1));
    EXPECT_EQ(Wait(store.FindFirstByKindAndTextAsync("a'b", 3))->Id, Key(1));
    // Text and kind must both fit: here the text misses, and in the next check the kind does.
    EXPECT_FALSE(Wait(store.FindFirstByKindAndTextAsync("other", 3)));
    EXPECT_FALSE(Wait(store.FindFirstByKindAndTextAsync("a'b", 4)));
}

TEST_F(SmallStoresTest, SectionsLatestUpdateTimeAndCount)
{
    LocalStore4 store(database_, mapper_);
    EXPECT_FALSE(Wait(store.GetFirstUpdateTimeAsync()));
    EXPECT_EQ(Wait(store.CountAsync()), 0);
    const DateTime early(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime late(2026, 2, 1, 0, 0, 0, DateTimeKind::Utc);
    int n = 0;
    // The middle row has no update time. It must not disturb the search for the latest time, yet
    // it still counts as one of the three rows.
    for (const auto& time : {std::optional<DateTime>(early), std::optional<DateTime>(),
                             std::optional<DateTime>(late)}) {
        SectionEntity row;
        row.Id = Key(++n);
        row.UpdatedAt = time;
        Db().Insert(row);
    }
    EXPECT_EQ(Wait(store.GetFirstUpdateTimeAsync()), late);
    EXPECT_EQ(Wait(store.CountAsync()), 3);
}

TEST_F(SmallStoresTest, DownloadsByTextAndState)
{
    LocalStore5 store(database_, mapper_);
    struct Seed {
        const char* text;
        int state;
        bool scheduled;
    };
    const Seed seeds[] = {
        {"x'y", 1, false}, {"x'y", 2, true}, {"z", 3, false}, {"w", 4, true}, {"v", 5, false}};
    int n = 0;
    for (const auto& seed : seeds) {
        DownloadEntity row;
        row.Id = Key(++n);
        row.Text1 = seed.text;
        row.State = seed.state;
        if (seed.scheduled)
            row.ScheduledStart = DateTime(2026, 1, 10 - n, 0, 0, 0, DateTimeKind::Utc);
        Db().Insert(row);
    }
    auto keys = [](const std::vector<models::DownloadModel>& models) {
        std::vector<base::Guid> result;
        for (const auto& model : models)
            result.push_back(*model.Id);
        return result;
    };
    EXPECT_TRUE(Wait(store.HasDownloadWithTextAsync("x'y")));
    EXPECT_FALSE(Wait(store.HasDownloadWithTextAsync("x")));
    // A null text matches nothing.
    EXPECT_FALSE(Wait(store.HasDownloadWithTextAsync(std::nullopt)));
    EXPECT_EQ(keys(Wait(store.GetDownloadsWithTextAsync("x'y"))), (std::vector{Key(1), Key(2)}));
    EXPECT_EQ(Wait(store.FindDownloadWithTextAsync("x'y"))->Id, Key(1));
    EXPECT_FALSE(Wait(store.FindDownloadWithTextAsync("none")));
    // The keys equal the states in this seed, so the result shows that states 1 and 2 are taken
    // and 3 to 5 are not.
    EXPECT_EQ(keys(Wait(store.GetDownloadsInStatesAsync())), (std::vector{Key(1), Key(2)}));
    // Row 4 comes first because its start is two days before that of row 2; the rows without a
    // scheduled start are absent.
    EXPECT_EQ(keys(Wait(store.GetDownloadsByStatementAAsync())), (std::vector{Key(4), Key(2)}));
    EXPECT_EQ(keys(Wait(store.GetDownloadsByStatementBAsync())), (std::vector{Key(3)}));
}

TEST_F(SmallStoresTest, TextLookups)
{
    LocalStore6 storeB(database_, mapper_);
    LocalStore7 storeC(database_, mapper_);
    StoredRecordB b;
    b.Id = Key(1);
    b.Text = "it's";
    Db().Insert(b);
    EXPECT_TRUE(Wait(storeB.HasTextAsync("it's")));
    EXPECT_FALSE(Wait(storeB.HasTextAsync("its")));
    EXPECT_FALSE(Wait(storeB.HasTextAsync(std::nullopt)));

    EXPECT_FALSE(Wait(storeC.FindRecordByTextAsync("k")));
    // Both rows carry the text "k" and key 3 goes in first, so the expected Key(3) below is the
    // earlier insertion and not the lower number.
    for (int n : {3, 2}) {
        StoredRecordC c;
        c.Id = Key(n);
        c.Text1 = "k";
        c.Text10 = "ten" + std::to_string(n);
        c.Number2 = n;
        Db().Insert(c);
    }
    const auto found = Wait(storeC.FindRecordByTextAsync("k"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id, Key(3));
    EXPECT_EQ(found->Text10, "ten3");
    EXPECT_EQ(found->Number2, 3);
}

TEST_F(SmallStoresTest, RecordDLookupsAndFurtherLoad)
{
    std::vector<std::tuple<base::Guid, std::optional<std::int32_t>, bool>> loads;
    // Records the arguments of each further load and answers with a recognisable text. As a
    // coroutine the lambda reaches loads through its closure while it runs, so both must outlive
    // the task; Wait finishes each task inside this test.
    LocalStore8::FurtherLoad load =
        [&loads](base::Guid key, std::optional<std::int32_t> value,
                 bool flag) -> async::Task<std::optional<models::ServiceRecordK>> {
        loads.emplace_back(key, value, flag);
        models::ServiceRecordK loaded;
        loaded.Text1 = "loaded";
        co_return loaded;
    };
    LocalStore8 store(database_, mapper_, load);
    struct Seed {
        int n;
        int integer;
        const char* text3;
        int day;
    };
    // Three rows that differ in what the lookups test: row 2 has the wanted integer but no Text3,
    // row 3 has a text but another integer, and the days run 3, 1, 2 against the key order.
    for (const auto& seed : {Seed{1, 2, "a", 3}, Seed{2, 2, nullptr, 1}, Seed{3, 1, "c", 2}}) {
        StoredRecordD row;
        row.Id = Key(seed.n);
        row.Integer = seed.integer;
        if (seed.text3)
            row.Text3 = seed.text3;
        row.LastTime = DateTime(2026, 1, seed.day, 0, 0, 0, DateTimeKind::Utc);
        Db().Insert(row);
    }
    // Without a matching row there is no key to load by, so the callback stays unused even though
    // the flag is true.
    EXPECT_FALSE(Wait(store.FindByLookupTextAsync("zz", 5, true)));
    EXPECT_TRUE(loads.empty());
    // With the flag false the stored record itself comes back; with true the loaded one replaces
    // it. The single entry in loads proves that only the second call went through the callback,
    // with the found row's key and the caller's 5.
    EXPECT_EQ(Wait(store.FindByLookupTextAsync("c", 5, false))->Id, Key(3));
    EXPECT_EQ(Wait(store.FindByLookupTextAsync("c", 5, true))->Text1, "loaded");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], std::make_tuple(Key(3), std::optional<std::int32_t>(5), true));

    // Rows 1 and 2 both hold the integer 2, but row 2 has no Text3 and is left out.
    const auto two = Wait(store.GetValueTwoWithTextAsync());
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].Id, Key(1));
    EXPECT_EQ(Wait(store.RunFixedStatementAsync()), 2);
    EXPECT_EQ(Wait(store.FindForKeyAsync(Key(2)))->Id, Key(2));
    EXPECT_FALSE(Wait(store.FindForKeyAsync(Key(9))));
    const auto ordered = Wait(store.GetAllOrderedAsync());
    ASSERT_EQ(ordered.size(), 3u);
    // The latest LastTime leads: row 1 of 3 January, then row 3, then row 2 of 1 January.
    EXPECT_EQ(ordered[0].Id, Key(1));
    EXPECT_EQ(ordered[2].Id, Key(2));
}

TEST_F(SmallStoresTest, LinkRowOfAChannel)
{
    LocalStore10 store(database_, mapper_);
    const auto channel = Key(40);
    EXPECT_FALSE(Wait(store.FindLinkForAsync(channel)));
    for (int n : {2, 1}) {
        StoredLinkRecord row;
        row.Id = Key(n);
        // The row is tied to its channel only by this text, so the test builds it with the store's
        // own function; a different spelling would never be found.
        row.Text = LocalStore10::LinkTextOf(channel);
        Db().Insert(row);
    }
    // Of two rows for one channel the one inserted first is given, here Key(2).
    EXPECT_EQ(Wait(store.FindLinkForAsync(channel))->Id, Key(2));
    EXPECT_FALSE(Wait(store.FindLinkForAsync(std::nullopt)));
}

TEST_F(SmallStoresTest, OwnerRecordsByKindSearchAndColumn)
{
    LocalStore11 store(database_, mapper_);
    const auto parent = Key(100);
    struct Seed {
        int owner;
        const char* name;
        bool withParent;
        std::vector<std::pair<int, models::ContentKind>> items;
    };
    // Owner 1 has a live and a film item, owner 2 a film only, and owner 3 none at all. Owners 1
    // and 3 share a parent, so a parent filter and a kind filter each remove a different owner.
    const Seed seeds[] = {
        {1, "Alpha 50%", true, {{11, models::ContentKind::Live}, {12, models::ContentKind::Film}}},
        {2, "Beta", false, {{21, models::ContentKind::Film}}},
        {3, "Gamma_x", true, {}},
    };
    for (const auto& seed : seeds) {
        StoredRecordE owner;
        owner.Id = Key(seed.owner);
        owner.Text1 = seed.name;
        owner.Integer = seed.owner * 10;
        if (seed.withParent)
            owner.OwnerId = parent;
        Db().Insert(owner);
        for (const auto& [item, kind] : seed.items) {
            ChannelEntity channel;
            channel.Id = Key(item);
            channel.ContentKind = models::ToInt(kind);
            Db().Insert(channel);
            StoredRecordG member;
            // Memberships hold both keys as text, so the Guids are written out before they are
            // stored.
            member.ItemId = channel.Id.ToString();
            member.OwnerId = owner.Id.ToString();
            Db().Insert(member);
        }
    }
    auto keys = [](const std::vector<models::ServiceRecordM>& models) {
        std::vector<base::Guid> result;
        for (const auto& model : models)
            result.push_back(*model.Id);
        return result;
    };
    using K = models::ContentKind;
    EXPECT_EQ(Wait(store.RunStatementForKeyAndKindAsync(Key(1), K::Film)), 1);
    EXPECT_EQ(Wait(store.RunStatementForKeyAndKindAsync(Key(3), K::Film)), 0);
    EXPECT_EQ(keys(Wait(store.GetByKindAsync(K::Film, std::nullopt))),
              (std::vector{Key(1), Key(2)}));
    EXPECT_EQ(keys(Wait(store.GetByKindAsync(K::Film, parent))), (std::vector{Key(1)}));
    EXPECT_TRUE(Wait(store.GetByKindAsync(K::Series, std::nullopt)).empty());
    // All three names contain an "a", but owner 3 has no items and so fails the kind condition.
    EXPECT_EQ(keys(Wait(store.SearchByTextKindOneAsync("a", std::nullopt))),
              (std::vector{Key(1), Key(2)}));
    EXPECT_EQ(keys(Wait(store.SearchByTextKindZeroAsync("50%", parent))), (std::vector{Key(1)}));
    // As a LIKE wildcard the underscore would match "Alpha 50%" and "Beta" too. Taken literally it
    // fits only "Gamma_x", which has no items, so nothing is left.
    EXPECT_TRUE(Wait(store.SearchByTextKindOneAsync("_", std::nullopt)).empty());
    EXPECT_TRUE(Wait(store.SearchByTextKindTwoAsync("", std::nullopt)).empty());
    // The key is that of an item; the membership row leads from item 21 to owner 2.
    EXPECT_EQ(Wait(store.FindRecordForKeyAsync(Key(21)))->Id, Key(2));
    EXPECT_FALSE(Wait(store.FindRecordForKeyAsync(Key(99))));
    EXPECT_EQ(Wait(store.FindByColumnAsync("Text1", std::string("Gamma_x")))->Id, Key(3));
    EXPECT_EQ(Wait(store.FindByColumnAsync("Integer", std::int64_t{20}))->Id, Key(2));
    // A column name cannot be bound like a value, so anything but a known column is refused. There
    // is no Wait here: the exception leaves the call itself, before a task is handed back.
    EXPECT_THROW(store.FindByColumnAsync("Text1 = Text1 OR 1", std::string("x")),
                 std::invalid_argument);
}

TEST_F(SmallStoresTest, RecordFByKindAndUnreadableKinds)
{
    LocalStore12 store(database_, mapper_);
    EXPECT_FALSE(Wait(store.FindByKindAsync(1)));
    StoredRecordF row;
    row.Id = Key(1);
    row.Kind = 1;
    row.Payload = R"({"First":1,"Second":2})";
    Db().Insert(row);
    const auto found = Wait(store.FindByKindAsync(1));
    ASSERT_TRUE(found);
    EXPECT_EQ(std::get<models::IntegerPair>(found->Value).First, 1);

    // The row is reused with its payload unchanged, so the kind alone makes the difference. A kind
    // that cannot be read throws, whereas a missing row gives an empty optional.
    row.Id = Key(2);
    row.Kind = 2;
    Db().Insert(row);
    EXPECT_THROW(Wait(store.FindByKindAsync(2)), NotSupportedError);
}

} // namespace
} // namespace tavlo::data
