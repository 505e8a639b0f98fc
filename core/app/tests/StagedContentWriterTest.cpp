/*
 * Tests the path from parsed playlist entries to stored rows. OnGroup announces groups, OnEntries
 * adds entries that name their group by its number, and Finish completes the staging; only then
 * does SwapInAsync turn the staged content into the playlist's stored content. One test follows
 * this path to the end with groups mixed across batches. The other makes an insert fail and checks
 * that the error reaches the reading side and that nothing is stored.
 */
#include "core/app/playlists/StagedContentWriter.h"
#include "core/data/LocalStore3.h"
#include "core/data/PlaylistContentService.h"
#include "core/data/tests/DataTestFixture.h"
#include "core/models/ChannelModelFields.h"

#include <set>

namespace tavlo::app::testing {
namespace {

class StagedContentWriterTest : public data::testing::DataTest {
protected:
    const base::Guid playlist_ = data::testing::Key(900);

    // The group is the position of its OnGroup call, counted from 0. The address is built from the
    // name, so differently named entries also have different addresses.
    static GroupedEntry Entry(std::size_t group, const std::string& name)
    {
        GroupedEntry entry{group, {}};
        models::Name(entry.Entry) = name;
        models::StreamAddress(entry.Entry) = "http://streams.test/" + name;
        return entry;
    }
    // Carries the same key that staging was begun with, which ties the staged rows to this
    // playlist.
    models::ServiceRecordK Record()
    {
        models::ServiceRecordK record;
        record.Id = playlist_;
        record.Text1 = "Playlist";
        return record;
    }
    // An entry without a text gives an empty name instead of being skipped, so a lost name shows
    // up in the comparison.
    std::vector<std::string> Names(std::vector<models::ChannelModel> entries)
    {
        std::vector<std::string> names;
        for (const auto& entry : entries)
            names.push_back(entry.Text2.value_or(""));
        return names;
    }

    data::PlaylistContentService service_{database_, mapper_};
    data::LocalStore3 items_{database_, mapper_};
};

TEST_F(StagedContentWriterTest, WritesEntriesInPartsAndStoresThemGroupByGroup)
{
    // Group by group means that positions follow the groups, not the order of arrival. Here b1
    // arrives second but is stored at 3, after a1, a2 and a3 at 0 to 2; b2 follows at 4 and the C
    // entries at 5 and 6.
    auto staging = Wait(service_.BeginStagingAsync(
        playlist_, data::PlaylistContentStaging::Positions::GroupByGroup));
    // Parts of 3 do not divide the first batch of four evenly, so a part boundary falls inside a
    // batch.
    StagedContentWriter writer(staging, playlist_, {}, 3);
    writer.OnGroup(std::string("A"));
    writer.OnGroup(std::string("B"));
    std::vector<GroupedEntry> first = {Entry(0, "a1"), Entry(1, "b1"), Entry(0, "a2"),
                                       Entry(0, "a3")};
    writer.OnEntries(first);
    // A group without entries still takes a number: "Empty" is 2, which makes C number 3 in the
    // next batch. That batch also returns to group 1, so earlier groups must stay open.
    writer.OnGroup(std::string("Empty"));
    writer.OnGroup(std::string("C"));
    std::vector<GroupedEntry> second = {Entry(3, "c1"), Entry(1, "b2"), Entry(3, "c2")};
    writer.OnEntries(second);
    writer.Finish();
    EXPECT_EQ(writer.GroupCount(), 4u);
    EXPECT_EQ(writer.EntryCount(), 7u);

    Wait(service_.SwapInAsync(*staging, Record(), {}));

    const auto stored = Wait(items_.GetByOwnerAsync(playlist_));
    // Each group's entries together, groups in the order they came, numbered from 0.
    EXPECT_EQ(Names(stored), (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2", "c1", "c2"}));
    // A set drops duplicates, so equal sizes at the end prove that every stored entry has its own
    // key.
    std::set<base::Guid> keys;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].Integer1, static_cast<std::int32_t>(i));
        keys.insert(*stored[i].Id);
        EXPECT_EQ(stored[i].OwnerKey, playlist_);
    }
    EXPECT_EQ(keys.size(), stored.size());
    std::vector<std::pair<std::string, std::string>> groups;
    // Groups are rows in Owners that belong to the playlist. Ordering by rowid returns them in the
    // order they were inserted.
    Db().ForEachRow(
        "SELECT Id, Text1 FROM Owners WHERE OwnerId = ? ORDER BY rowid", {playlist_.ToString()},
        [&](const data::Statement& row) { groups.emplace_back(row.GetText(0), row.GetText(1)); });
    ASSERT_EQ(groups.size(), 4u);
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"A", {"a1", "a2", "a3"}}, {"B", {"b1", "b2"}}, {"Empty", {}}, {"C", {"c1", "c2"}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(groups[i].second, expected[i].first);
        EXPECT_EQ(Names(Wait(items_.GetRowsForKeyAsync(base::Guid::Parse(groups[i].first)))),
                  expected[i].second)
            << expected[i].first;
    }
}

TEST_F(StagedContentWriterTest, AWriteThatFailsEndsTheReadingAndIsReported)
{
    auto staging = Wait(service_.BeginStagingAsync(playlist_));
    // The table has to exist before a trigger can be put on it. Both are temporary, so they belong
    // to this database connection.
    data::PlaylistContentStaging::CreateTable(Db());
    Db().Execute("CREATE TEMP TRIGGER FailTheStaging BEFORE INSERT ON ChannelsStaging "
                 "WHEN NEW.Name = 'a3' BEGIN SELECT RAISE(ABORT, 'injected'); END");
    StagedContentWriter writer(staging, playlist_, {}, 2);
    writer.OnGroup(std::string("A"));
    // The reading stops at one of the batches after the failed part.
    bool stopped = false;
    // Each batch brings two names: a1 and a2 first, then a3 and a4, so the second batch holds the
    // entry the trigger rejects. The error may only surface in a later OnEntries call, hence the
    // loop; the limit of 1000 keeps the test from running forever if it never does.
    for (int batch = 0; batch < 1000 && !stopped; ++batch) {
        std::vector<GroupedEntry> more = {Entry(0, "a" + std::to_string(2 * batch + 1)),
                                          Entry(0, "a" + std::to_string(2 * batch + 2))};
        try {
            writer.OnEntries(more);
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("injected"), std::string::npos) << e.what();
            stopped = true;
        }
    }
    EXPECT_TRUE(stopped);
    // Finish reports the failure again even though OnEntries has already thrown, so a caller
    // cannot mistake the broken staging for a complete one.
    EXPECT_THROW(writer.Finish(), std::exception);
    Wait(staging->AbandonAsync());
    // Abandoning empties the staging table but leaves the table itself, or this query would fail.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM temp.ChannelsStaging"), 0);
    EXPECT_TRUE(Wait(items_.GetByOwnerAsync(playlist_)).empty());
}

} // namespace
} // namespace tavlo::app::testing
