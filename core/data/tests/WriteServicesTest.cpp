/*
 * Tests the services that change stored rows: single columns set by key, an owner deleted with its
 * items, downloads moved between states, links kept to a limit, and writes refused for lack of an
 * owner. Rows go in through Db() or, for links, through the coordinator itself. Results are read
 * back from the tables as well as from return values, so a call that reports well but stores the
 * wrong thing fails. The link tests also lean on the fixture's clock, whose steps give the saved
 * rows different ages.
 */
#include "DataTestFixture.h"

#include "core/data/DataServiceCoordinator.h"
#include "core/data/DataServiceTasks.h"
#include "core/data/DownloadDataService.h"
#include "core/data/LocalStore10.h"
#include "core/data/ProgrammeDataService.h"
#include "core/data/TableQuery.h"
#include "core/data/WriteGuards.h"

namespace tavlo::data {
namespace {

using base::DateTime;
using base::DateTimeKind;
using testing::Key;

class WriteServicesTest : public testing::DataTest {};

TEST_F(WriteServicesTest, OwnerRecordColumnsAreSetByKey)
{
    DataServiceTasks tasks(database_, options_, mapper_, loggers_, messages_);
    StoredRecordE row;
    row.Id = Key(1);
    row.Text1 = "before";
    row.Integer = 3;
    Db().Insert(row);

    models::ServiceRecordM model;
    model.Id = Key(1);
    // Must end up in the column character for character, which it does only if it is bound as a
    // value.
    model.Text1 = "x'); DELETE FROM Owners; --";
    Wait(tasks.SetTextAsync(model));
    Wait(tasks.SetFirstNumberAsync(Key(1), 42));
    Wait(tasks.SetSecondNumberAsync(Key(1), 1));
    // No row has this key. The final count of 1 shows that setting a column never creates the row.
    Wait(tasks.SetFirstNumberAsync(Key(2), 7));
    const auto back = Db().Find<StoredRecordE>(Key(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text1, model.Text1);
    EXPECT_EQ(back->Integer, 42);
    // The second number lands in a boolean column, where 1 reads back as true.
    EXPECT_TRUE(back->Flag);
    EXPECT_EQ(TableQuery<StoredRecordE>(Db()).Count(), 1);
}

TEST_F(WriteServicesTest, DeletionTakesTheRecordsItemsAndMembershipsOnly)
{
    DataServiceTasks tasks(database_, options_, mapper_, loggers_, messages_);
    for (int owner : {1, 2}) {
        StoredRecordE record;
        record.Id = Key(owner);
        Db().Insert(record);
        // Owner 1 gets items 10 to 12 and owner 2 gets 20 to 22, so after the deletion three
        // channels and three memberships must be left, all of them owner 2's.
        for (int item = owner * 10; item < owner * 10 + 3; ++item) {
            ChannelEntity channel;
            channel.Id = Key(item);
            Db().Insert(channel);
            StoredRecordG member;
            member.ItemId = channel.Id.ToString();
            member.OwnerId = record.Id.ToString();
            Db().Insert(member);
        }
    }
    Wait(tasks.DeleteWithDependentsAsync(Key(1)));
    EXPECT_FALSE(Db().Find<StoredRecordE>(Key(1)));
    EXPECT_TRUE(Db().Find<StoredRecordE>(Key(2)));
    EXPECT_EQ(TableQuery<ChannelEntity>(Db()).Count(), 3);
    EXPECT_FALSE(Db().Find<ChannelEntity>(Key(10)));
    EXPECT_TRUE(Db().Find<ChannelEntity>(Key(20)));
    // Checked in the table itself, since memberships left behind would point to an owner that no
    // longer exists.
    EXPECT_EQ(
        Db().Scalar("SELECT COUNT(*) FROM Memberships WHERE OwnerId = ?", {ToSqlValue(Key(1))}), 0);
    EXPECT_EQ(TableQuery<StoredRecordG>(Db()).Count(), 3);
}

TEST_F(WriteServicesTest, DownloadsInStatesOneTwoAndFour)
{
    DownloadDataService service(database_, options_, mapper_, loggers_, messages_);
    // Key and text follow from the state: state 2 is Key(3) with text "t2", state 3 is Key(4) with
    // "t3".
    for (int state = 0; state <= 5; ++state) {
        DownloadEntity row;
        row.Id = Key(state + 1);
        row.State = state;
        row.Text1 = "t" + std::to_string(state);
        Db().Insert(row);
    }
    std::vector<int> states;
    for (const auto& model : Wait(service.GetDownloadRowsInStatesAsync()))
        states.push_back(model.State);
    // Sorted because the test fixes which states are returned, not their order.
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<int>{1, 2, 4}));

    // The two calls differ only in the state of the row they name: the one in state 2 moves to 4,
    // the one in state 3 stays as it is.
    Wait(service.RunDownloadStatementAsync("t2"));
    Wait(service.RunDownloadStatementAsync("t3"));
    EXPECT_EQ(Db().Find<DownloadEntity>(Key(3))->State, 4);
    EXPECT_EQ(Db().Find<DownloadEntity>(Key(4))->State, 3);
}

TEST_F(WriteServicesTest, ProgrammesFromADate)
{
    ProgrammeDataService service(database_, options_, mapper_, loggers_, messages_);
    // Inserted out of order, so the ascending result below cannot come from insertion order. The
    // row at 12:00 also shows that the given date itself is included.
    for (int hour : {14, 10, 12}) {
        ProgrammeEntity row;
        row.Id = Key(hour);
        row.Start = DateTime(2026, 3, 10, hour, 0, 0, DateTimeKind::Utc);
        Db().Insert(row);
    }
    const auto rows = Wait(
        service.GetProgrammeRowsForDateAsync(DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc)));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Id, Key(12));
    EXPECT_EQ(rows[1].Id, Key(14));
}

class LinkTrimmingTest : public testing::DataTest {
protected:
    // `existing` rows saved a minute apart, oldest first.
    void SeedLinks(int existing)
    {
        for (int i = 0; i < existing; ++i) {
            models::ChannelModel channel;
            channel.Id = Key(100 + i);
            // The limit of 1000 is far above any case here, so seeding never trims.
            Wait(coordinator_.SaveLinkAndTrimAsync(channel, {}, std::nullopt, 1000));
            // Gives every row its own time. It also leaves the clock a minute past the last seeded
            // row, which makes the row saved next the newest.
            clock_->Advance(base::TimeSpan::FromMinutes(1));
        }
    }
    std::int64_t Rows() { return TableQuery<StoredLinkRecord>(Db()).Count(); }

    DataServiceCoordinator coordinator_{database_, options_, mapper_, loggers_, messages_};
    LocalStore10 links_{database_, mapper_};
};

TEST_F(LinkTrimmingTest, TrimsOldestRowsOnlyDownToTheLimit)
{
    struct Case {
        int existing; // before the call, which adds one more
        int limit;
        std::int64_t remaining;
    };
    // The call adds its row before the limit applies: 4 rows become 5 and none goes, 6 become 7
    // and two go at limit 5 but one at limit 6. With limit 1 only the call's own row is left.
    const Case cases[] = {{4, 5, 5}, {6, 5, 5}, {6, 6, 6}, {20, 20, 20}, {3, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.existing << " rows, limit " << c.limit);
        // The cases share one database, so each starts from an empty table.
        Db().Execute("DELETE FROM Links");
        SeedLinks(c.existing);
        models::ChannelModel channel;
        channel.Id = Key(1);
        Wait(coordinator_.SaveLinkAndTrimAsync(channel, {}, std::nullopt, c.limit));
        EXPECT_EQ(Rows(), c.remaining);
        // The newest rows stay, the call's own row among them.
        EXPECT_TRUE(Wait(links_.FindLinkForAsync(Key(1))));
        // The newest seeded row survives only if there is room for more than the call's own row.
        if (c.existing > 0 && c.remaining > 1) {
            EXPECT_TRUE(Wait(links_.FindLinkForAsync(Key(100 + c.existing - 1))));
        }
        // Fewer rows than were saved means something was trimmed, and Key(100), the oldest, must
        // be the first to go.
        if (c.remaining < c.existing + 1) {
            EXPECT_FALSE(Wait(links_.FindLinkForAsync(Key(100))));
        }
    }
}

TEST_F(LinkTrimmingTest, OneRowPerChannelWithItsLatestStamp)
{
    models::ChannelModel keyless;
    // Without a key there is nothing to tie a link to: the result is empty and no row is written.
    EXPECT_FALSE(Wait(coordinator_.SaveLinkAndTrimAsync(keyless, {}, std::nullopt, 5)));
    EXPECT_EQ(Rows(), 0);

    models::ChannelModel channel;
    channel.Id = Key(1);
    const DateTime stamp(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc);
    const auto first = Wait(coordinator_.SaveLinkAndTrimAsync(channel, {}, stamp, 5));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Stamp, stamp);
    clock_->Advance(base::TimeSpan::FromMinutes(1));
    // Saving again without a stamp keeps the stored one and the row's Id, and moves only UpdatedAt
    // to the advanced clock.
    const auto second = Wait(coordinator_.SaveLinkAndTrimAsync(channel, {}, std::nullopt, 5));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(second->Id, first->Id);
    EXPECT_EQ(second->Stamp, stamp);
    EXPECT_EQ(second->UpdatedAt, clock_->UtcNow());
    const DateTime later(2026, 3, 2, 0, 0, 0, DateTimeKind::Utc);
    // A stamp that is given replaces the old one, both in the returned record and in the row read
    // back below.
    EXPECT_EQ(Wait(coordinator_.SaveLinkAndTrimAsync(channel, {}, later, 5))->Stamp, later);
    EXPECT_EQ(Wait(links_.FindLinkForAsync(Key(1)))->Stamp, later);
}

TEST_F(WriteServicesTest, GuardsRefuseItemsWithoutOwnerBeforeWriting)
{
    std::vector<ChannelEntity> items(3);
    for (int i = 0; i < 3; ++i) {
        items[i].Id = Key(i + 1);
        items[i].OwnerKey = Key(50);
    }
    // An empty Guid counts as no owner. It sits last, so a guard that checked while writing would
    // already have stored the first two items.
    items[2].OwnerKey = base::Guid();
    EXPECT_THROW(WriteGuards::GuardedWriteAll(Db(), items), std::logic_error);
    EXPECT_THROW(WriteGuards::GuardedWrite(Db(), items[2]), std::logic_error);
    EXPECT_EQ(TableQuery<ChannelEntity>(Db()).Count(), 0);
    // Has to come after the single write above, which still uses items[2].
    items.pop_back();
    EXPECT_EQ(WriteGuards::GuardedWriteAll(Db(), items), 2);
    // This item is already stored, so the call reports one row while the count stays at 2.
    EXPECT_EQ(WriteGuards::GuardedWrite(Db(), items[0]), 1);
    EXPECT_EQ(TableQuery<ChannelEntity>(Db()).Count(), 2);
}

} // namespace
} // namespace tavlo::data
