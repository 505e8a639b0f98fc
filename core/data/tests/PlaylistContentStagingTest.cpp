/*
 * Reloads a playlist in parts: BeginStagingAsync opens a staging, each WriteAsync adds groups and
 * items to a temporary table, and SwapInAsync puts them in place of the stored content, while
 * AbandonAsync discards them. Reads and searches see the old content until the swap. At the swap,
 * new entries take old keys and marks by address, and new groups take old keys by title. The tests
 * also follow the staged rows themselves, which must be gone after a swap, a failed swap or an
 * abandonment and must not mix with those of another staging.
 */
#include "DataTestFixture.h"

#include "core/data/LocalStore3.h"
#include "core/data/PlaylistContentService.h"

namespace tavlo::data::testing {
namespace {

// A stored playlist whose next content is written part by part beside it.
class PlaylistContentStagingTest : public DataTest {
protected:
    const base::Guid playlist_ = Key(900);

    // Groups and items made here belong to playlist_. A test that needs another playlist has to
    // change OwnerId or OwnerKey afterwards.
    models::ServiceRecordM Group(int key, std::string name)
    {
        models::ServiceRecordM group;
        group.Id = Key(key);
        group.OwnerId = playlist_;
        group.Text1 = std::move(name);
        return group;
    }
    // The position is separate from the key, so a test can give entries an order that differs from
    // the order in which their groups arrive.
    models::ChannelModel Item(int key, int position, std::string name, std::string address)
    {
        models::ChannelModel item;
        item.Id = Key(key);
        item.OwnerKey = playlist_;
        item.Text2 = std::move(name);
        item.Text3 = std::move(address);
        item.Integer1 = position;
        return item;
    }
    models::ServiceRecordK Record(std::string name = "Playlist")
    {
        models::ServiceRecordK record;
        record.Id = playlist_;
        record.Text1 = std::move(name);
        return record;
    }
    // Stores the old content: items 11 to 14, addresses a, b, a, c.
    void StoreOldContent()
    {
        // Address a is stored twice, under 11 and 13, so a test can tell which of several equal
        // addresses gets which old key.
        Wait(service_.ReplaceContentAsync(
            Record(),
            {{Group(10, "Old"),
              {Item(11, 0, "Old One", "a"), Item(12, 1, "Old Two", "b"),
               Item(13, 2, "Old Three", "a"), Item(14, 3, "Old Four", "c")}}},
            {}));
    }
    std::vector<models::ChannelModel> Stored() { return Wait(items_.GetByOwnerAsync(playlist_)); }
    static std::vector<std::string> Names(const std::vector<models::ChannelModel>& items)
    {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item.Text2.value_or(""));
        return names;
    }
    // Counts the rows of all stagings together. A temp table in SQLite belongs to one connection,
    // so this works because Db() is the connection the staging writes on.
    std::int64_t StagedRows() { return Db().Scalar("SELECT COUNT(*) FROM temp.ChannelsStaging"); }
    // Searches without a filter, so staged entries would be counted too if they got into the
    // search before their swap.
    std::size_t Found(const std::string& text)
    {
        return Wait(items_.SearchAsync(text, std::nullopt, std::nullopt, {})).size();
    }

    PlaylistContentService service_{database_, mapper_};
    LocalStore3 items_{database_, mapper_};
};

TEST_F(PlaylistContentStagingTest, StagedPartsStayUnseenUntilTheSwapWhichKeepsTheirOrder)
{
    StoreOldContent();
    auto staging = Wait(service_.BeginStagingAsync(playlist_));
    Wait(staging->WriteAsync({{Group(20, "First"), {Item(21, 0, "Fresh One", "x")}},
                              {Group(30, "Second"), {Item(31, 1, "Fresh Two", "y")}}},
                             {}));
    // The first group comes back in a later part, and a group comes without entries.
    Wait(staging->WriteAsync(
        {{Group(20, "First"), {Item(22, 2, "Fresh Three", "z")}}, {Group(40, "Empty"), {}}}, {}));

    EXPECT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Stored()[0].Id, Key(11));
    EXPECT_EQ(Found("Fresh"), 0u);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Owners"), 1);
    // Three entries came in two parts; the group without entries adds no row here.
    EXPECT_EQ(StagedRows(), 3);

    Wait(service_.SwapInAsync(*staging, Record("Swapped"), {}));

    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].Text2, "Fresh One");
    EXPECT_EQ(stored[1].Text2, "Fresh Two");
    EXPECT_EQ(stored[2].Text2, "Fresh Three");
    // Groups are stored in the order in which they first appeared. "First" came in both parts and
    // still makes one row, and "Empty" is stored although nothing belongs to it.
    std::vector<std::string> groups;
    Db().ForEachRow("SELECT Text1 FROM Owners ORDER BY rowid", {},
                    [&](const Statement& row) { groups.push_back(row.GetText(0)); });
    EXPECT_EQ(groups, (std::vector<std::string>{"First", "Second", "Empty"}));
    // Entries 21 and 22 came in different parts and end up in the one group 20.
    EXPECT_EQ(Wait(items_.GetRowsForKeyAsync(Key(20))).size(), 2u);
    EXPECT_EQ(Wait(items_.GetRowsForKeyAsync(Key(30))).size(), 1u);
    EXPECT_EQ(Found("Fresh"), 3u);
    EXPECT_EQ(Found("Old"), 0u);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM RecordsD WHERE Text1 = 'Swapped'"), 1);
    EXPECT_EQ(StagedRows(), 0);
}

TEST_F(PlaylistContentStagingTest, NewItemsTakeTheOldKeysByAddressAndTheMarksAsTheyAreAtTheSwap)
{
    StoreOldContent();
    auto staging = Wait(service_.BeginStagingAsync(playlist_));
    Wait(staging->WriteAsync(
        {{Group(20, "New"),
          {Item(21, 0, "One", "a"), Item(22, 1, "Two", "a"), Item(23, 2, "Three", "a")}}},
        {}));
    Wait(staging->WriteAsync(
        {{Group(20, "New"), {Item(24, 3, "Four", "d"), Item(25, 4, "Five", "c")}}}, {}));
    // Marked while the new content was being read.
    Db().Execute("UPDATE Channels SET Flag = 1 WHERE Text3 IN ('a', 'c')");

    const auto carried = Wait(service_.SwapInAsync(*staging, Record(), {}));

    // This counts entries that come in marked, not marks that were stored: three with address a
    // and one with c give 4, although only 11, 13 and 14 had been marked.
    EXPECT_EQ(carried, 4u);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 5u);
    // The stored keys of a are 11 and 13, so the first two new entries take them and the third
    // keeps its own 23. Address d is new and keeps 24, and c takes 14.
    const std::vector<std::optional<base::Guid>> keys = {Key(11), Key(13), Key(23), Key(24),
                                                         Key(14)};
    // Marks go by address alone. The third entry found no old key but is marked like the others
    // with address a; only d has no mark to take.
    const std::vector<bool> marked = {true, true, true, false, true};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].Id, keys[i]) << i;
        EXPECT_EQ(stored[i].Flag, marked[i]) << i;
    }
}

TEST_F(PlaylistContentStagingTest, KeysFollowTheStoredOrderWhenGroupsComeInterleaved)
{
    StoreOldContent();
    auto staging = Wait(
        service_.BeginStagingAsync(playlist_, PlaylistContentStaging::Positions::GroupByGroup));
    // Address a comes three times; stored group by group the entries of X come first.
    Wait(staging->WriteAsync({{Group(20, "X"), {Item(21, 0, "X one", "a")}},
                              {Group(30, "Y"), {Item(31, 1, "Y one", "a")}}},
                             {}));
    Wait(staging->WriteAsync({{Group(20, "X"), {Item(22, 2, "X two", "a")}}}, {}));

    // The entries were given positions 0, 1 and 2 as X one, Y one, X two. GroupByGroup stores both
    // entries of X before the one of Y, and the old keys are handed out in that stored order.
    Wait(service_.SwapInAsync(*staging, Record(), {}));

    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].Text2, "X one");
    EXPECT_EQ(stored[0].Id, Key(11));
    EXPECT_EQ(stored[1].Text2, "X two");
    // X two arrived after Y one and still takes 13. Keys handed out in order of arrival would have
    // given it to Y one.
    EXPECT_EQ(stored[1].Id, Key(13));
    EXPECT_EQ(stored[2].Text2, "Y one");
    // Both old keys of address a are taken by now, so Y one must have none of the four. Which key
    // it does have is left open.
    for (const int old : {11, 12, 13, 14})
        EXPECT_NE(stored[2].Id, Key(old));
    EXPECT_EQ(Wait(items_.GetRowsForKeyAsync(Key(20))).size(), 2u);
    EXPECT_EQ(Wait(items_.GetRowsForKeyAsync(Key(30))).size(), 1u);
}

TEST_F(PlaylistContentStagingTest, NewGroupsTakeTheOldKeysByTitle)
{
    // Two old groups are called "A": the n-th new "A" takes the n-th old one's key.
    Wait(service_.ReplaceContentAsync(Record(),
                                      {{Group(10, "A"), {Item(11, 0, "a1", "a1")}},
                                       {Group(15, "B"), {Item(16, 1, "b1", "b1")}},
                                       {Group(17, "A"), {Item(18, 2, "a2", "a2")}}},
                                      {}));
    auto staging = Wait(service_.BeginStagingAsync(playlist_));
    Wait(staging->WriteAsync({{Group(20, "A"), {Item(21, 0, "a1", "a1")}},
                              {Group(30, "C"), {Item(31, 1, "c1", "c1")}},
                              {Group(40, "A"), {Item(41, 2, "a3", "a3")}}},
                             {}));
    // Group 50 is the third new "A" and finds no old key left. Group 20 is no further "A" but the
    // one from the first part, so its entry a4 joins a1 under the old key 10.
    Wait(staging->WriteAsync({{Group(50, "A"), {}}, {Group(20, "A"), {Item(22, 3, "a4", "a4")}}},
                             {}));

    Wait(service_.SwapInAsync(*staging, Record(), {}));

    using Titled = std::pair<std::string, std::string>;
    std::vector<Titled> groups;
    Db().ForEachRow("SELECT Text1, Id FROM Owners ORDER BY rowid", {}, [&](const Statement& row) {
        groups.emplace_back(row.GetText(0), row.GetText(1));
    });
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0], (Titled{"A", Key(10).ToString()}));
    EXPECT_EQ(groups[1].first, "C");
    EXPECT_EQ(groups[2], (Titled{"A", Key(17).ToString()}));
    EXPECT_EQ(groups[3].first, "A");
    // 15 belonged to "B", which has no successor. Neither "C" nor the surplus "A" may pick up its
    // key, or one already given away.
    for (const int old : {10, 15, 17}) {
        EXPECT_NE(groups[1].second, Key(old).ToString());
        EXPECT_NE(groups[3].second, Key(old).ToString());
    }
    EXPECT_EQ(Names(Wait(items_.GetRowsForKeyAsync(Key(10)))),
              (std::vector<std::string>{"a1", "a4"}));
    EXPECT_EQ(Names(Wait(items_.GetRowsForKeyAsync(Key(17)))), (std::vector<std::string>{"a3"}));
}

TEST_F(PlaylistContentStagingTest, AnAbandonedStagingLeavesTheStoredContentAndNoRows)
{
    StoreOldContent();
    auto staging = Wait(service_.BeginStagingAsync(playlist_));
    Wait(staging->WriteAsync({{Group(20, "New"), {Item(21, 0, "Fresh", "x")}}}, {}));

    Wait(staging->AbandonAsync());

    EXPECT_EQ(StagedRows(), 0);
    EXPECT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Found("Old"), 4u);
    // An abandoned staging is finished: a further write is refused, even one that brings only a
    // group without entries.
    EXPECT_THROW(Wait(staging->WriteAsync({{Group(20, "New"), {}}}, {})), std::logic_error);
}

TEST_F(PlaylistContentStagingTest, ASwapThatFailsHalfWayChangesNothingAndRemovesTheStagedRows)
{
    StoreOldContent();
    Db().Execute("UPDATE Channels SET Flag = 1 WHERE Text3 = 'b'");
    auto staging = Wait(service_.BeginStagingAsync(playlist_));
    // Address b is stored under 12, so the first entry takes that key. Address x is new, so the
    // second keeps Key(22), the key on which the trigger fires.
    Wait(staging->WriteAsync(
        {{Group(20, "New"), {Item(21, 0, "Fresh One", "b"), Item(22, 1, "Fresh Two", "x")}}}, {}));
    // The last membership fails, after the old rows went and the new ones were moved in.
    Db().Execute("CREATE TEMP TRIGGER FailTheSwap BEFORE INSERT ON Memberships WHEN "
                 "NEW.ItemId = '" +
                 Key(22).ToString() + "' BEGIN SELECT RAISE(ABORT, 'injected'); END");

    EXPECT_ANY_THROW(Wait(service_.SwapInAsync(*staging, Record("Swapped"), {})));

    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[1].Id, Key(12));
    // Entry 12 has its mark again under its old name and key, although the new entry with address
    // b had been about to take both over.
    EXPECT_TRUE(stored[1].Flag);
    EXPECT_EQ(Found("Old"), 4u);
    EXPECT_EQ(Found("Fresh"), 0u);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM RecordsD WHERE Text1 = 'Swapped'"), 0);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Memberships"), 4);
    // The staged rows don't come back with the stored ones. Another attempt has to begin a new
    // staging and write its content again, as happens below.
    EXPECT_EQ(StagedRows(), 0);

    // The next reload goes through.
    Db().Execute("DROP TRIGGER FailTheSwap");
    auto next = Wait(service_.BeginStagingAsync(playlist_));
    Wait(next->WriteAsync({{Group(20, "New"), {Item(21, 0, "Fresh One", "b")}}}, {}));
    // The 1 is the mark on address b. It survived the failed swap and is carried over by this one.
    EXPECT_EQ(Wait(service_.SwapInAsync(*next, Record(), {})), 1u);
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(PlaylistContentStagingTest, TwoStagingsAtOnceKeepTheirRowsApart)
{
    const base::Guid other = Key(901);
    // Both stagings are open before either is written to, and the first gets its second part after
    // the other's rows, so the rows of the two lie interleaved in the shared table.
    auto first = Wait(service_.BeginStagingAsync(playlist_));
    auto second = Wait(service_.BeginStagingAsync(other));
    auto otherItem = [&](int key, std::string name) {
        auto item = Item(key, 0, std::move(name), "o");
        // Item sets playlist_ as the owner, so it has to be replaced for entries of the other
        // playlist.
        item.OwnerKey = other;
        return item;
    };
    auto otherGroup = Group(50, "Other");
    otherGroup.OwnerId = other;
    Wait(first->WriteAsync({{Group(20, "Mine"), {Item(21, 0, "Mine One", "m")}}}, {}));
    Wait(second->WriteAsync(
        {{otherGroup, {otherItem(51, "Other One"), otherItem(52, "Other Two")}}}, {}));
    Wait(first->WriteAsync({{Group(20, "Mine"), {Item(22, 1, "Mine Two", "n")}}}, {}));

    Wait(service_.SwapInAsync(*first, Record(), {}));
    // Four rows were staged. The first swap takes its own two and leaves the two of the other
    // staging waiting.
    EXPECT_EQ(StagedRows(), 2);
    auto otherRecord = Record("Other");
    otherRecord.Id = other;
    Wait(service_.SwapInAsync(*second, otherRecord, {}));

    const auto mine = Stored();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].Text2, "Mine One");
    EXPECT_EQ(mine[1].Text2, "Mine Two");
    const auto others = Wait(items_.GetByOwnerAsync(other));
    ASSERT_EQ(others.size(), 2u);
    // Both entries have position 0, so the one written first is expected first.
    EXPECT_EQ(others[0].Text2, "Other One");
    EXPECT_EQ(Wait(items_.GetRowsForKeyAsync(Key(50))).size(), 2u);
    EXPECT_EQ(StagedRows(), 0);
}

TEST_F(PlaylistContentStagingTest, RowsAStagingLeftBehindNeverReachTheNextSwap)
{
    StoreOldContent();
    {
        // Dropped without being swapped or abandoned, as when its abandonment failed.
        auto lost = Wait(service_.BeginStagingAsync(playlist_));
        Wait(lost->WriteAsync(
            {{Group(20, "Lost"), {Item(21, 0, "Lost One", "l"), Item(22, 1, "Lost Two", "l")}}},
            {}));
    }
    // The staging object is gone after its scope, but its rows are still in the table: they
    // outlive the object.
    EXPECT_EQ(StagedRows(), 2);
    // This staging is for the same playlist, so the playlist key alone can't tell its rows from
    // the two left behind.
    auto staging = Wait(service_.BeginStagingAsync(playlist_));
    Wait(staging->WriteAsync({{Group(30, "Kept"), {Item(31, 0, "Fresh", "f")}}}, {}));

    Wait(service_.SwapInAsync(*staging, Record(), {}));

    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Text2, "Fresh");
    EXPECT_EQ(Found("Lost"), 0u);
    // The count is 0 and not 2, so the rows left behind are removed as well and don't pile up from
    // one reload to the next.
    EXPECT_EQ(StagedRows(), 0);
}

} // namespace
} // namespace tavlo::data::testing
