/*
 * Stores playlists through ReplaceContentAsync, which exchanges a playlist's record, groups, items
 * and memberships in one call, and reads the outcome back through LocalStore3 and direct SQL
 * counts. Most tests begin with two playlists, so that the second one shows whether a replace
 * stays within its own playlist. They cover linking items to groups, emptying a playlist, refusing
 * content without keys, carrying marks over by address and leaving everything as it was when a
 * write fails midway.
 */
#include "DataTestFixture.h"

#include "core/data/LocalStore3.h"
#include "core/data/PlaylistContentService.h"

namespace tavlo::data::testing {
namespace {

class PlaylistContentServiceTest : public DataTest {
protected:
    models::ServiceRecordM Group(int key, base::Guid playlist, std::string name)
    {
        models::ServiceRecordM group;
        group.Id = Key(key);
        group.OwnerId = playlist;
        group.Text1 = std::move(name);
        return group;
    }
    models::ChannelModel Item(int key, base::Guid playlist, std::string address)
    {
        models::ChannelModel item;
        item.Id = Key(key);
        item.OwnerKey = playlist;
        // The address doubles as the name and is copied here before the next line moves it away;
        // in the other order the name would be read from a moved-from string. The key doubles as
        // the position, so items sort by their number.
        item.Text2 = address;
        item.Text3 = std::move(address);
        item.Integer1 = key;
        return item;
    }
    models::ServiceRecordK Playlist(base::Guid key)
    {
        models::ServiceRecordK playlist;
        playlist.Id = key;
        playlist.Text1 = "Playlist";
        return playlist;
    }
    // Two playlists of one group and two items each.
    void SaveTwoPlaylists()
    {
        // The first round stores playlist 900 with group 10 and items 11 and 12, the second
        // playlist 901 with group 20 and items 21 and 22. The tests below rely on these numbers.
        for (int p = 0; p < 2; ++p) {
            const auto playlist = Key(900 + p);
            const int base = 10 * (p + 1);
            Wait(service_.ReplaceContentAsync(
                Playlist(playlist),
                {{Group(base, playlist, "G"),
                  {Item(base + 1, playlist, "http://a.test/" + std::to_string(base + 1)),
                   Item(base + 2, playlist, "http://a.test/" + std::to_string(base + 2))}}},
                {}));
        }
    }

    // Both members use the fixture's database, so items_ sees what service_ has written. The base
    // class is built first, which makes database_ and mapper_ ready for these initializers.
    PlaylistContentService service_{database_, mapper_};
    LocalStore3 items_{database_, mapper_};
};

TEST_F(PlaylistContentServiceTest, SavesGroupsItemsAndTheirMemberships)
{
    int changes = 0;
    auto subscription = service_.Changed.Subscribe([&](const void*) { ++changes; });
    SaveTwoPlaylists();
    // Changed is raised once per replace, not per group or item: two saves give 2.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Owners"), 2);
    // Each item has one membership, in its group: two playlists of two items give 4.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Memberships"), 4);
    const auto grouped = Wait(items_.GetRowsForKeyAsync(Key(10)));
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0].Text3, "http://a.test/11");
    EXPECT_EQ(Wait(items_.GetByOwnerAsync(Key(901))).size(), 2u);
}

TEST_F(PlaylistContentServiceTest, RemovesOnlyTheContentOfOnePlaylist)
{
    SaveTwoPlaylists();
    // A replace without groups empties the playlist. What remains is group 20 with its two
    // memberships, so the counts below drop from 2 to 1 and from 4 to 2.
    Wait(service_.ReplaceContentAsync(Playlist(Key(900)), {}, {}));
    EXPECT_TRUE(Wait(items_.GetByOwnerAsync(Key(900))).empty());
    EXPECT_EQ(Wait(items_.GetByOwnerAsync(Key(901))).size(), 2u);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Owners"), 1);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Memberships"), 2);
}

TEST_F(PlaylistContentServiceTest, RefusesContentItCannotLink)
{
    const auto playlist = Key(900);
    auto keyless = Item(1, playlist, "http://a.test/1");
    // The item is complete apart from its key, so the missing key alone can be the reason for the
    // refusal. The group and the playlist below are prepared the same way.
    keyless.Id.reset();
    auto keylessGroup = Group(5, playlist, "G");
    keylessGroup.Id.reset();
    auto keylessPlaylist = Playlist(playlist);
    keylessPlaylist.Id.reset();
    // Each call is wrapped in a function and starts only inside EXPECT_THROW. The exception is
    // caught there whether the call itself throws or the task does when waited for.
    const std::vector<std::pair<const char*, std::function<async::Task<std::size_t>()>>> cases = {
        {"group without key",
         [&] {
             return service_.ReplaceContentAsync(Playlist(playlist),
                                                 {{keylessGroup, {Item(1, playlist, "x")}}}, {});
         }},
        {"item without key",
         [&] {
             return service_.ReplaceContentAsync(Playlist(playlist),
                                                 {{Group(5, playlist, "G"), {keyless}}}, {});
         }},
        {"playlist without key",
         [&] { return service_.ReplaceContentAsync(keylessPlaylist, {}, {}); }},
    };
    for (const auto& [name, run] : cases)
        EXPECT_THROW(Wait(run()), std::invalid_argument) << name;
    // No content was stored before, so a single row here would mean that a refused call had
    // already written something.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Channels"), 0);
}

TEST_F(PlaylistContentServiceTest, ReplacesOnePlaylistsContentWithItsRecordAndCarriesTheMarks)
{
    SaveTwoPlaylists();
    Db().Execute("UPDATE Channels SET Flag = 1 WHERE Text3 IN ('http://a.test/11', "
                 "'http://a.test/12', 'http://a.test/21')");
    models::ServiceRecordK playlist;
    playlist.Id = Key(900);
    playlist.Text1 = "Replaced";
    playlist.Text3 = "http://a.test/list.m3u";
    PlaylistContentGroup group{
        Group(30, Key(900), "New"),
        {Item(31, Key(900), "http://a.test/12"), Item(32, Key(900), "http://a.test/new")}};

    const auto carried = Wait(service_.ReplaceContentAsync(playlist, {group}, {}));

    // Three entries were marked, but only the address ending in 12 comes back. The mark of 11 goes
    // with its entry, and that of 21 belongs to the other playlist and isn't counted.
    EXPECT_EQ(carried, 1u);
    const auto items = Wait(items_.GetByOwnerAsync(Key(900)));
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items)
        EXPECT_EQ(item.Flag, item.Text3 == "http://a.test/12") << *item.Text3;
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM RecordsD WHERE Text1 = 'Replaced'"), 1);
    EXPECT_EQ(Wait(items_.GetRowsForKeyAsync(Key(30))).size(), 2u);
    EXPECT_TRUE(Wait(items_.GetRowsForKeyAsync(Key(10))).empty());
    // The other playlist and its mark stay as they were.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Channels WHERE OwnerKey = ? AND Flag = 1",
                          {ToSqlValue(Key(901).ToString())}),
              1);
    // Two memberships of the new group 30 and two of the other playlist; those of group 10 are
    // gone.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Memberships"), 4);
}

TEST_F(PlaylistContentServiceTest, AReplaceThatFailsHalfWayChangesNothing)
{
    SaveTwoPlaylists();
    Db().Execute("UPDATE Channels SET Flag = 1 WHERE Text3 = 'http://a.test/11'");
    models::ServiceRecordK playlist;
    playlist.Id = Key(900);
    playlist.Text1 = "Replaced";
    // Item 31 has the address of the marked entry 11, while the address of item 32 is new. Item 32
    // therefore comes in under its own key, which the trigger waits for.
    PlaylistContentGroup group{
        Group(30, Key(900), "New"),
        {Item(31, Key(900), "http://a.test/11"), Item(32, Key(900), "http://a.test/32")}};
    // The last membership fails, after the old rows went and the new ones were written.
    Db().Execute("CREATE TRIGGER FailTheSwap BEFORE INSERT ON Memberships WHEN NEW.ItemId = '" +
                 Key(32).ToString() + "' BEGIN SELECT RAISE(ABORT, 'injected'); END");

    // In SQLite, RAISE(ABORT) undoes only the statement that failed and leaves the transaction
    // open. The rows deleted and written before it are restored only if the whole transaction is
    // rolled back.
    EXPECT_ANY_THROW(Wait(service_.ReplaceContentAsync(playlist, {group}, {})));

    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM RecordsD WHERE Text1 = 'Replaced'"), 0);
    const auto items = Wait(items_.GetByOwnerAsync(Key(900)));
    ASSERT_EQ(items.size(), 2u);
    // The old key and its mark are back together, so the deletion was undone and not just the
    // insertion.
    EXPECT_EQ(items[0].Id, Key(11));
    EXPECT_TRUE(items[0].Flag);
    EXPECT_EQ(Wait(items_.GetByOwnerAsync(Key(901))).size(), 2u);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Memberships"), 4);
}

} // namespace
} // namespace tavlo::data::testing
