/*
 * Checks the programme store's day lists, counts, on-now lookups and channel texts against ten
 * numbered rows placed on the edges of a Berlin day and of the current time. The fixture inserts
 * the rows with their number in Text2, and the tests turn results back into those numbers, so an
 * expected {2, 3} points straight at the seed table. The store and the tests share one database
 * and one clock, which lets a test move the time or delete rows and ask again.
 */
#include "DataTestFixture.h"

#include "core/data/ProgrammeStore.h"

namespace tavlo::data {
namespace {

using base::DateTime;
using base::DateTimeKind;

// Marks each time as Utc, so the zone set by the fixture moves the limits of the day but not the
// seeded instants.
DateTime Utc(int day, int hour, int minute, int second = 0)
{
    return DateTime(2026, 3, day, hour, minute, second, DateTimeKind::Utc);
}

struct Seed {
    const char* channel;
    DateTime start;
    DateTime stop;
};

// In Berlin (UTC+1 in March) the local day of 10 March runs from 9 March 23:00 UTC to
// 10 March 23:00 UTC.
const Seed kSeeds[] = {
    {"ch1", Utc(9, 22, 30), Utc(9, 23, 0)},        // 1: ends as the day starts
    {"ch1", Utc(9, 22, 45), Utc(9, 23, 30)},       // 2: runs across the day start
    {"ch1", Utc(10, 11, 0), Utc(10, 12, 0)},       // 3: ends at now
    {"ch1", Utc(10, 12, 0), Utc(10, 13, 0)},       // 4: starts at now
    {"ch1", Utc(10, 13, 0), Utc(10, 14, 0)},       // 5
    {"ch1", Utc(10, 22, 59, 59), Utc(10, 23, 30)}, // 6: last second of the day
    {"ch1", Utc(10, 23, 0), Utc(10, 23, 30)},      // 7: tomorrow
    {"ch1", Utc(11, 10, 59), Utc(11, 12, 0)},      // 8: inside 23 hours
    {"ch1", Utc(11, 11, 0), Utc(11, 12, 0)},       // 9: 23 hours after now
    {"ch'2", Utc(10, 12, 30), Utc(10, 13, 0)},     // 10: another channel
};

class ProgrammeStoreTest : public testing::DataTest {
protected:
    ProgrammeStoreTest()
    {
        int n = 0;
        for (const auto& seed : kSeeds) {
            ++n;
            ProgrammeEntity row;
            row.Id = testing::Key(n);
            row.Text1 = seed.channel;
            row.Text2 = std::to_string(n);
            row.Start = seed.start;
            row.Stop = seed.stop;
            // The minute grows with the row number, which makes row 10 the latest update, at
            // 00:10.
            row.UpdatedAt = Utc(1, 0, n);
            Db().Insert(row);
        }
    }

    static std::vector<int> Numbers(const std::vector<models::ProgrammeModel>& models)
    {
        std::vector<int> numbers;
        for (const auto& model : models)
            numbers.push_back(std::stoi(*model.Text2));
        return numbers;
    }
    static int Number(const std::optional<models::ProgrammeModel>& model)
    {
        return model ? std::stoi(*model->Text2) : 0;
    }

    // Declared ahead of the store, so the store is built and destroyed while Berlin is the local
    // zone.
    tavlo::testing::ScopedTimeZone zone_{"Europe/Berlin"};
    ProgrammeStore store_{database_, options_, mapper_, clock_};
};

TEST_F(ProgrammeStoreTest, TodayRunsFromLocalMidnightToLocalMidnight)
{
    EXPECT_EQ(Numbers(Wait(store_.GetForTodayAsync("ch1"))), (std::vector<int>{2, 3, 4, 5, 6}));
    // Row 2 is in the list but starts at 22:45 UTC the evening before; the count of 4 equals the
    // rows that start inside the day, 3 to 6.
    EXPECT_EQ(Wait(store_.CountForTodayAsync("ch1")), 4);
    // From 12:00 the span ends at 11:00 on 11 March: rows 4 to 8 count, and row 9, which starts
    // right at the end, does not.
    EXPECT_EQ(Wait(store_.CountNext23HoursAsync("ch1")), 5);
    EXPECT_EQ(Wait(store_.CountForTodayAsync("ch'2")), 1);
    EXPECT_EQ(Wait(store_.CountForTodayAsync("' OR 1=1 --")), 0);
}

TEST_F(ProgrammeStoreTest, TodayOfManyChannelsAtOnceAnswersEachInItsPlace)
{
    const std::vector<int> ch1{2, 3, 4, 5, 6};
    auto lists = Wait(store_.GetForTodayAsync(
        std::vector<std::optional<std::string>>{"ch'2", std::nullopt, "ch1", "none", "ch1"}));
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_EQ(Numbers(lists[0]), (std::vector<int>{10}));
    EXPECT_TRUE(lists[1].empty());
    EXPECT_EQ(Numbers(lists[2]), ch1);
    EXPECT_TRUE(lists[3].empty());
    EXPECT_EQ(Numbers(lists[4]), ch1);

    // More channels than one statement binds: the later statements answer too.
    std::vector<std::optional<std::string>> many;
    for (int i = 0; i < 1200; ++i)
        many.push_back("other " + std::to_string(i));
    many[1100] = "ch1";
    // Spliced into the statement instead of bound, this text could match rows of other channels
    // and fill lists that must stay empty.
    many[499] = "' OR 1=1 --";
    lists = Wait(store_.GetForTodayAsync(many));
    ASSERT_EQ(lists.size(), many.size());
    EXPECT_EQ(Numbers(lists[1100]), ch1);
    std::size_t filled = 0;
    for (const auto& list : lists)
        filled += list.empty() ? 0 : 1;
    EXPECT_EQ(filled, 1u);
}

TEST_F(ProgrammeStoreTest, OnNowAndFromNowAtTheEdges)
{
    struct Case {
        DateTime now;
        int onNow;
        int fromNow;
    };
    // A start counts as on and a stop does not: at 12:00 row 4 is on and row 3 is over. From-now
    // wants a start at or after the clock, so just past 12:00 it moves on to row 5 while row 4 is
    // still on.
    const Case cases[] = {
        {Utc(10, 12, 0), 4, 4},      {Utc(10, 12, 0) + base::TimeSpan(1), 4, 5},
        {Utc(10, 12, 59, 59), 4, 5}, {Utc(10, 13, 0), 5, 5},
        {Utc(10, 14, 30), 0, 6},     {Utc(11, 12, 0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.ToIsoString());
        clock_->Set(c.now);
        EXPECT_EQ(Number(Wait(store_.GetOnNowAsync("ch1"))), c.onNow);
        EXPECT_EQ(Number(Wait(store_.GetFromNowAsync("ch1"))), c.fromNow);
    }
}

TEST_F(ProgrammeStoreTest, ChannelTextsFromADate)
{
    EXPECT_EQ(Wait(store_.GetTextsFromDateAsync(Utc(10, 12, 0), std::nullopt)),
              (std::vector<std::string>{"ch'2", "ch1"}));
    // At 12:31 the ch'2 row of 12:30 to 13:00 is still running but left out, so the start decides
    // and not the stop.
    EXPECT_EQ(Wait(store_.GetTextsFromDateAsync(Utc(10, 12, 31), std::nullopt)),
              (std::vector<std::string>{"ch1"}));

    const auto owner = testing::Key(500);
    ChannelEntity channel;
    channel.Id = testing::Key(501);
    channel.Text4 = "ch'2";
    channel.OwnerKey = owner;
    Db().Insert(channel);
    // With an owner given, ch1 drops out, because only ch'2 stands in Text4 of a channel of that
    // owner.
    EXPECT_EQ(Wait(store_.GetTextsFromDateAsync(Utc(9, 0, 0), owner)),
              (std::vector<std::string>{"ch'2"}));
    EXPECT_TRUE(Wait(store_.GetTextsFromDateAsync(Utc(9, 0, 0), testing::Key(502))).empty());
}

TEST_F(ProgrammeStoreTest, CountAndLatestUpdateTime)
{
    EXPECT_EQ(Wait(store_.CountAsync()), 10);
    EXPECT_EQ(Wait(store_.GetFirstUpdateTimeAsync()), Utc(1, 0, 10));
    Db().Execute("DELETE FROM Programmes");
    EXPECT_FALSE(Wait(store_.GetFirstUpdateTimeAsync()));
    EXPECT_EQ(Wait(store_.CountAsync()), 0);
}

TEST_F(ProgrammeStoreTest, BoundsAreUtcTicks)
{
    EXPECT_EQ(store_.DateBound(Utc(10, 12, 0)), SqlValue(Utc(10, 12, 0).Ticks()));
    // 13:00 in Berlin is 12:00 UTC, so both forms of the instant must give one bound; unconverted
    // local ticks would be an hour too late.
    EXPECT_EQ(store_.DateBound(Utc(10, 12, 0).ToLocalTime()), SqlValue(Utc(10, 12, 0).Ticks()));
}

} // namespace
} // namespace tavlo::data
