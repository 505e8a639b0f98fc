/*
 * Reloads one playlist in two databases, by Swap::Overwrite in the first and Swap::ReplaceWhole in
 * the second, and expects the same rows and the same answers from both. A reload goes through
 * BeginStagingAsync, WriteAsync and SwapInAsync; its results are then flattened to strings, so
 * that a difference shows as plain text. The overwritten database also has its search index
 * checked against a scan of the rows. Two further tests look at the overwrite alone: what it
 * leaves in a user's list, and that a key clash undoes it. Cases share their databases, so tables
 * are emptied and seeded again before each one.
 */
#include "DataTestFixture.h"

#include "core/data/EntrySearchIndex.h"
#include "core/data/LocalStore3.h"
#include "core/data/PlaylistContentService.h"
#include "core/data/SqlText.h"

#include <algorithm>

namespace tavlo::data::testing {
namespace {

using Swap = PlaylistContentStaging::Swap;
using Positions = PlaylistContentStaging::Positions;

// The numbers become guids through Key(); Position is stored in Integer1, Name in Text2 and
// Address in Text3. Address is what pairs a new entry with a stored one, so two entries can have
// different keys here and still count as the same entry.
struct ItemSpec {
    int Key;
    int Position;
    std::string Name;
    std::string Address;
};
struct GroupSpec {
    int Key;
    std::string Name;
    std::vector<ItemSpec> Items;
};
using ContentSpec = std::vector<GroupSpec>;

// The tests reload kPlaylist and leave kOther alone after seeding it, so a change in the rows of
// kOther means that a swap reached outside its playlist.
const base::Guid kPlaylist = Key(900);
const base::Guid kOther = Key(901);
// A user's list outside the playlists, holding entries of both.
const base::Guid kUserList = Key(950);

// A playlist's stored content: positions 0 and 2 are given twice, address a comes twice.
const ContentSpec kOld = {
    {10, "News", {{11, 0, "One", "a"}, {12, 0, "Two", "b"}, {13, 1, "Three", "c"}}},
    {20, "Sport", {{21, 2, "Four", "d"}, {22, 2, "Five", "e"}, {23, 3, "Six", "a"}}},
};

// The same databases: one reloaded over its stored rows, the other by deleting them and moving
// the new ones in. Everything a user reads must come out the same.
class PlaylistContentOverwriteTest : public DataTest {
protected:
    // Both services work on the one database, so what Content writes is what Items reads back.
    struct Store {
        std::shared_ptr<LocalDatabase> Database;
        std::shared_ptr<PlaylistContentService> Content;
        std::shared_ptr<LocalStore3> Items;
        Connection& Db() { return Database->GetConnection(); }
    };

    PlaylistContentOverwriteTest()
    {
        overwritten_ = {database_, std::make_shared<PlaylistContentService>(database_, mapper_),
                        std::make_shared<LocalStore3>(database_, mapper_)};
        // The second database gets a folder of its own, so the two share no stored rows and each
        // swap starts from the same seeded state.
        auto other =
            std::make_shared<LocalDatabase>(std::make_shared<LocalDatabaseOptions>(
                                                std::make_shared<FolderSource>(otherDir_.Path())),
                                            loggers_);
        replaced_ = {other, std::make_shared<PlaylistContentService>(other, mapper_),
                     std::make_shared<LocalStore3>(other, mapper_)};
    }

    // The offset moves group and item keys alike, so one spec can be stored for two playlists
    // without a clash: with 1000, entry 12 becomes Key(1012). Positions, names and addresses stay
    // the same, so the two playlists have equal addresses under different owners.
    static std::vector<PlaylistContentGroup> Content(const ContentSpec& spec, base::Guid playlist,
                                                     int keyOffset = 0)
    {
        std::vector<PlaylistContentGroup> groups;
        for (const auto& group : spec) {
            PlaylistContentGroup content;
            content.Group.Id = Key(group.Key + keyOffset);
            content.Group.OwnerId = playlist;
            content.Group.Text1 = group.Name;
            for (const auto& item : group.Items) {
                models::ChannelModel model;
                model.Id = Key(item.Key + keyOffset);
                model.OwnerKey = playlist;
                model.Text2 = item.Name;
                model.Text3 = item.Address;
                model.Integer1 = item.Position;
                content.Items.push_back(std::move(model));
            }
            groups.push_back(std::move(content));
        }
        return groups;
    }
    static models::ServiceRecordK Record(base::Guid key, std::string name)
    {
        models::ServiceRecordK record;
        record.Id = key;
        record.Text1 = std::move(name);
        return record;
    }

    // Another playlist stored first, then this one; some entries marked and filed in a list.
    void Seed(Store& store, const ContentSpec& old)
    {
        Wait(store.Content->ReplaceContentAsync(Record(kOther, "Other"),
                                                Content(kOld, kOther, 1000), {}));
        Wait(store.Content->ReplaceContentAsync(Record(kPlaylist, "Playlist"),
                                                Content(old, kPlaylist), {}));
        // The condition names no owner, so both playlists get marks: 12 and 22 here, 1012 and 1022
        // in the other. A swap that matched addresses across playlists would then show up.
        store.Db().Execute("UPDATE Channels SET Flag = 1 WHERE Text3 IN ('b', 'e')");
        StoredRecordE list;
        list.Id = kUserList;
        list.Text1 = "Favourites";
        store.Db().Insert(list);
        // Besides their groups, these entries belong to the user list too. 12 and 22 are marked,
        // 13 is not, and 1012 comes from the playlist that is not reloaded.
        for (const int item : {12, 13, 22, 1012}) {
            StoredRecordG member;
            member.ItemId = Key(item).ToString();
            member.OwnerId = kUserList.ToString();
            store.Db().Insert(member);
        }
    }

    // Gives back what SwapInAsync counts, the entries that came in marked. The swap kind is set
    // before the content is written. The record's new title, "Reloaded", lets the RecordsD rows
    // show that the playlist's own record was written as well.
    std::size_t Reload(Store& store, const ContentSpec& content, Positions positions, Swap swap)
    {
        auto staging = Wait(store.Content->BeginStagingAsync(kPlaylist, positions));
        staging->SetSwapForTesting(swap);
        Wait(staging->WriteAsync(Content(content, kPlaylist), {}));
        return Wait(store.Content->SwapInAsync(*staging, Record(kPlaylist, "Reloaded"), {}));
    }

    static std::vector<std::string> Rows(Connection& db, const std::string& sql,
                                         const SqlArgs& args = {})
    {
        std::vector<std::string> rows;
        db.ForEachRow(sql, args, [&](const Statement& row) {
            std::string text;
            // A null column is written as NULL and each column ends with a bar, so a null differs
            // from an empty text and values can't run together across columns.
            for (int i = 0; i < row.ColumnCount(); ++i)
                text += (row.IsNull(i) ? std::string("NULL") : row.GetText(i)) + "|";
            rows.push_back(std::move(text));
        });
        return rows;
    }
    static std::vector<std::string> Names(const std::vector<models::ChannelModel>& items)
    {
        std::vector<std::string> names;
        // Key, name, position and mark go into one string, as in Key(12) followed by "Two 1
        // marked". Comparing two lists therefore checks these four values and the order of the
        // rows at once.
        for (const auto& item : items)
            names.push_back(item.Id->ToString() + " " + item.Text2.value_or("") + " " +
                            std::to_string(item.Integer1) + (item.Flag ? " marked" : ""));
        return names;
    }

    // What a user reads of the store, and every table's rows (except their rowids).
    std::vector<std::vector<std::string>> Everything(Store& store, const ContentSpec& content)
    {
        auto& db = store.Db();
        // Owners is read in rowid order because the sequence of groups has to match. Channels and
        // RecordsD are sorted by Id, so their rows may lie in another physical order. The user
        // list's memberships are left out here; AKeptEntryStaysInTheUserListsThatHeldIt pins what
        // an overwrite does with them.
        std::vector<std::vector<std::string>> all = {
            Rows(db, "SELECT * FROM Channels ORDER BY Id"),
            Rows(db, "SELECT * FROM Owners ORDER BY rowid"),
            Rows(db, "SELECT * FROM RecordsD ORDER BY Id"),
            Rows(db,
                 "SELECT ItemId, OwnerId, SectionId FROM Memberships WHERE OwnerId <> ? "
                 "ORDER BY OwnerId, ItemId",
                 {ToSqlValue(kUserList)}),
            Names(Wait(store.Items->GetByOwnerAsync(kPlaylist))),
            Names(Wait(store.Items->GetByOwnerAsync(kOther))),
            Names(Wait(store.Items->GetMarkedAsync(std::nullopt))),
            Names(Wait(store.Items->GetKindZeroAsync())),
        };
        // Groups are asked for by the keys of the spec. A group that took over an old key by its
        // title, as 70 "News" can take 10, is compared through the Owners and Memberships rows
        // above instead.
        for (const auto& group : content)
            all.push_back(Names(Wait(store.Items->GetRowsForKeyAsync(Key(group.Key)))));
        // The terms range from one letter over parts of a name, such as "Fiv", to words that only
        // some reloads bring in, such as "Renamed".
        for (const char* text : {"o", "Fiv", "Renamed", "New", "Four"})
            all.push_back(Names(
                Wait(store.Items->SearchAsync(std::string(text), std::nullopt, std::nullopt, {}))));
        return all;
    }

    // The index holds every row with its name as it is: a search answers what a scan does.
    void ExpectIndexInStep(Store& store)
    {
        auto& db = store.Db();
        // For FTS5 this insert is a command and stores no row. With a rank of 1 it also compares
        // the index with the content table, so an entry indexed under an earlier name makes it
        // fail.
        EXPECT_NO_THROW(db.Execute(std::string("INSERT INTO ") + EntrySearchIndex::kTable + "(" +
                                   EntrySearchIndex::kTable +
                                   ", rank) VALUES ('integrity-check', 1)"));
        // FTS5 keeps one _docsize row for each indexed row. Unequal counts mean that an entry was
        // never indexed or that a removed one is still there.
        EXPECT_EQ(
            db.Scalar(std::string("SELECT count(*) FROM ") + EntrySearchIndex::kTable + "_docsize"),
            db.Scalar("SELECT count(*) FROM Channels"));
        for (const char* text : {"One", "Renamed", "New", "Fou", "Six"}) {
            // The scan runs the pattern statement directly on the connection and maps its rows to
            // the same model, so both answers can go through Names.
            std::vector<models::ChannelModel> scan;
            for (auto& row : db.Query<ChannelEntity>(
                     LocalStore3::BuildSearchStatement(std::nullopt, std::nullopt, {}),
                     {ContainsPattern(std::string(text))}))
                scan.push_back(mapper_->Map<models::ChannelModel>(std::move(row)));
            // The two forms order rows of equal positions differently, as they always did.
            auto found = Names(
                Wait(store.Items->SearchAsync(std::string(text), std::nullopt, std::nullopt, {})));
            auto scanned = Names(scan);
            std::sort(found.begin(), found.end());
            std::sort(scanned.begin(), scanned.end());
            EXPECT_EQ(found, scanned) << text;
        }
    }

    // Declared before the stores and so destroyed after them: they let go of their databases
    // before the folder object goes.
    tavlo::testing::TempDir otherDir_;
    Store overwritten_;
    Store replaced_;
};

TEST_F(PlaylistContentOverwriteTest, AReloadStoresAndReadsAsDeletingAndMovingInDoes)
{
    struct Case {
        const char* name;
        Positions positions;
        ContentSpec old;
        ContentSpec reload;
    };
    // Old keys are handed on by address, in stored order. With the repeated address, a is stored
    // under 11 and 23, so 51 becomes 11, 52 becomes 23 and 53 finds no old key left. In the
    // GroupByGroup cases the given positions don't decide the result, which is why many of them
    // are just 0.
    const std::vector<Case> cases = {
        {"the same content", Positions::AsGiven, kOld, kOld},
        {"the same content, positions handed out", Positions::GroupByGroup, kOld, kOld},
        {"entries added before, between and after the kept ones",
         Positions::AsGiven,
         kOld,
         {{10, "News", {{31, 0, "New A", "x"}, {11, 1, "One", "a"}, {32, 1, "New B", "y"}}},
          {20, "Sport", {{21, 2, "Four", "d"}, {22, 3, "Five", "e"}, {33, 4, "New C", "z"}}}}},
        {"entries removed",
         Positions::AsGiven,
         kOld,
         {{10, "News", {{11, 0, "One", "a"}}}, {20, "Sport", {{21, 2, "Four", "d"}}}}},
        {"entries renamed and given other details",
         Positions::AsGiven,
         kOld,
         {{10, "News", {{11, 0, "Renamed One", "a"}, {12, 7, "Two", "b"}, {13, 1, "Three", "c"}}},
          {20, "Sport", {{21, 2, "Four", "d"}, {22, 2, "Renamed Five", "e"}}}}},
        {"an entry moved to another group, a group gone, one new, the order of groups changed",
         Positions::GroupByGroup,
         kOld,
         {{40, "Films", {{11, 0, "One", "a"}, {41, 0, "New Film", "f"}}},
          {20, "Sport", {{13, 0, "Three", "c"}, {21, 0, "Four", "d"}, {22, 0, "Five", "e"}}}}},
        {"every group with a new key, as each load of a playlist gives them",
         Positions::GroupByGroup,
         kOld,
         {{70, "News", {{11, 0, "One", "a"}, {12, 0, "Two", "b"}}},
          {80, "Sport", {{21, 0, "Four", "d"}, {35, 0, "New D", "w"}}}}},
        {"entries of equal positions coming in another order",
         Positions::AsGiven,
         kOld,
         {{10, "News", {{12, 0, "Two", "b"}, {34, 0, "New Tie", "t"}, {11, 0, "One", "a"}}},
          {20, "Sport", {{22, 2, "Five", "e"}, {21, 2, "Four", "d"}, {23, 3, "Six", "a"}}}}},
        {"a repeated address taking the old keys in order",
         Positions::AsGiven,
         kOld,
         {{20,
           "Sport",
           {{51, 0, "First a", "a"}, {52, 1, "Second a", "a"}, {53, 2, "Third a", "a"}}},
          {10, "News", {{13, 3, "Three", "c"}}}}},
        {"every entry new",
         Positions::AsGiven,
         kOld,
         {{10, "News", {{61, 0, "New One", "p"}, {62, 1, "New Two", "q"}}}}},
        {"nothing left", Positions::AsGiven, kOld, {{10, "News", {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* store : {&overwritten_, &replaced_}) {
            // Nothing is deleted from the search index here. The check that ends the case relies
            // on deletes from Channels reaching the index too.
            for (const char* table : {"Memberships", "Channels", "Owners", "RecordsD"})
                store->Db().Execute(std::string("DELETE FROM ") + table);
            Seed(*store, c.old);
        }
        const auto carried = Reload(overwritten_, c.reload, c.positions, Swap::Overwrite);
        // The number of marks carried over has to agree as well: for unchanged content it is 2,
        // for addresses b and e.
        EXPECT_EQ(carried, Reload(replaced_, c.reload, c.positions, Swap::ReplaceWhole));

        const auto expected = Everything(replaced_, c.reload);
        const auto actual = Everything(overwritten_, c.reload);
        // The loop uses one index for both lists, so their sizes have to match first. In a failure
        // message, reads 0 to 3 are table rows, 4 to 7 the fixed item reads, then comes one per
        // group of the reload and last the five searches.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]) << "read " << i;
        // A name changed in place must reach the index too, and the dump of Channels can't show
        // that.
        ExpectIndexInStep(overwritten_);
    }
}

TEST_F(PlaylistContentOverwriteTest, AKeptEntryStaysInTheUserListsThatHeldIt)
{
    Seed(overwritten_, kOld);
    // Two (address b) and Three (c) are kept, Five (e) is gone.
    Reload(overwritten_,
           {{10, "News", {{11, 0, "One", "a"}, {12, 1, "Two", "b"}, {13, 2, "Three", "c"}}}},
           Positions::AsGiven, Swap::Overwrite);

    // The list reads in order of position: 1012 still has its 0, while 12 and 13 have 1 and 2 from
    // the reload. 22 was filed here too and left the list with its entry. The marks on 1012 and 12
    // come from address b.
    EXPECT_EQ(Names(Wait(overwritten_.Items->GetRowsForKeyAsync(kUserList))),
              (std::vector<std::string>{Key(1012).ToString() + " Two 0 marked",
                                        Key(12).ToString() + " Two 1 marked",
                                        Key(13).ToString() + " Three 2"}));
}

TEST_F(PlaylistContentOverwriteTest, AKeyTakenTwiceFailsTheSwapAndChangesNothing)
{
    struct Case {
        const char* name;
        ContentSpec reload;
    };
    // In each case 11 is kept through address a. The clashing entries have addresses that were
    // never stored, so they can't take an old key and must come in under their own. 1013 is entry
    // 13 of the other playlist, moved by the offset of 1000.
    const std::vector<Case> cases = {
        {"two new entries with one key",
         {{10, "News", {{11, 0, "One", "a"}, {70, 1, "Seven", "s"}, {70, 2, "Seven", "t"}}}}},
        {"a new entry with the key of a kept one",
         {{10, "News", {{11, 0, "One", "a"}, {11, 1, "Not One", "u"}}}}},
        {"a new entry with the key of another playlist's entry",
         {{10, "News", {{11, 0, "One", "a"}, {1013, 1, "Theirs", "v"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Memberships", "Channels", "Owners", "RecordsD"})
            overwritten_.Db().Execute(std::string("DELETE FROM ") + table);
        Seed(overwritten_, kOld);
        // Read with the kOld spec both before and after the failure, so the two results have the
        // same number of parts and compare one to one.
        const auto before = Everything(overwritten_, kOld);

        EXPECT_ANY_THROW(Reload(overwritten_, c.reload, Positions::AsGiven, Swap::Overwrite));

        EXPECT_EQ(Everything(overwritten_, kOld), before);
        // The index has to match the restored rows as well, so a failed swap must not leave its
        // index changes behind.
        ExpectIndexInStep(overwritten_);
    }
}

} // namespace
} // namespace tavlo::data::testing
