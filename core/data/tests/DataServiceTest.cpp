/*
 * Runs DataService against a real database and compares two views of each operation: what the
 * service answers and what the rows hold when read directly through Db(). Saves, deletes, batched
 * writes and cancellation are covered, with changes_ counting the Changed events that the service
 * raises. Each call is waited for before the rows are read.
 */
#include "DataTestFixture.h"

#include "core/data/DataService.h"
#include "core/data/SqliteError.h"
#include "core/data/TableQuery.h"

#include <tuple>

namespace tavlo::data {
namespace {

using testing::Key;

class DataServiceTest : public testing::DataTest {
protected:
    DataServiceTest()
    {
        subscription_ = service_.Changed.Subscribe([this](const void*) { ++changes_; });
    }

    std::int64_t Rows() { return TableQuery<SectionEntity>(Db()).Count(); }

    DataService<SectionEntity, models::SectionModel> service_{database_, options_, mapper_,
                                                              loggers_, messages_};
    int changes_ = 0;
    base::Subscription subscription_;
};

TEST_F(DataServiceTest, SaveInsertsUpdatesAndInsertsAMissingKey)
{
    models::SectionModel model;
    model.Text3 = "first";
    // A model without an Id is inserted under a new key, which comes back in the answer; the
    // caller needs that answer to update the same row later. The clock stands still, so UpdatedAt
    // can be compared exactly.
    const auto saved = Wait(service_.SaveAsync(model, {}, false));
    ASSERT_TRUE(saved.Id);
    EXPECT_EQ(saved.UpdatedAt, clock_->UtcNow());
    EXPECT_EQ(Rows(), 1);

    auto changed = saved;
    changed.Text3 = "second";
    // The clock moves only when told to. Without this step both saves would carry the same time
    // and the later check for a greater UpdatedAt would fail.
    clock_->Advance(base::TimeSpan::FromSeconds(1));
    const auto updated = Wait(service_.SaveAsync(changed, {}, false));
    EXPECT_EQ(updated.Id, saved.Id);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Db().Find<SectionEntity>(*saved.Id)->Text3, "second");
    EXPECT_GT(*Db().Find<SectionEntity>(*saved.Id)->UpdatedAt, *saved.UpdatedAt);

    // A key that has no row yet is not an error: the save inserts the row under the key given.
    models::SectionModel keyed;
    keyed.Id = Key(5);
    keyed.Text3 = "keyed";
    Wait(service_.SaveAsync(keyed, {}, false));
    ASSERT_TRUE(Db().Find<SectionEntity>(Key(5)));
    EXPECT_EQ(Db().Find<SectionEntity>(Key(5))->Text3, "keyed");
    // One event for each of the three saves: the insert, the update and the keyed insert.
    EXPECT_EQ(changes_, 3);
}

TEST_F(DataServiceTest, SaveAllPutsNewModelsFirstAndWritesKeyedOnesEvenWithoutARow)
{
    SectionEntity existing;
    existing.Id = Key(1);
    existing.Text3 = "old";
    Db().Insert(existing);

    // The input alternates keyed and new models. The answer puts the new ones first and keeps the
    // given order within each group, so indexes 0, 1, 2, 3 come back as 1, 3, 0, 2. A caller
    // cannot pair input and answer by index. One row existed and three are added, hence 4.
    std::vector<models::SectionModel> models(4);
    models[0].Id = Key(1);
    models[0].Text3 = "renamed";
    models[1].Text3 = "new a";
    models[2].Id = Key(2);
    models[2].Text3 = "keyed without row";
    models[3].Text3 = "new b";
    const auto saved = Wait(service_.SaveAllAsync(models, {}));
    std::vector<std::string> texts;
    for (const auto& model : saved)
        texts.push_back(*model.Text3);
    EXPECT_EQ(texts, (std::vector<std::string>{"new a", "new b", "renamed", "keyed without row"}));
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(Db().Find<SectionEntity>(Key(1))->Text3, "renamed");
    EXPECT_TRUE(Db().Find<SectionEntity>(Key(2)));

    EXPECT_TRUE(Wait(service_.SaveAllAsync({}, {})).empty());
    EXPECT_EQ(Rows(), 4);
}

// Every member of a channel row as a tuple, so a difference names itself.
auto Members(const models::ChannelModel& m)
{
    return std::tuple(m.Id, m.Integer1, m.Text1, m.Text2, m.Text3, m.Text4, m.OptionalInteger1,
                      m.OptionalInteger2, m.Text5, m.Text6, m.Text7, m.Flag, m.OptionalFlag,
                      m.UpdatedAt, m.OwnerKey, m.Text8, m.OptionalInteger3);
}

// The models' texts move into the rows and back into the answered models: the answer is still
// the stored state of every member, and the caller's own models are untouched.
TEST_F(DataServiceTest, SaveAllOfChannelsAnswersTheStoredStateOfEveryMember)
{
    DataService<ChannelEntity, models::ChannelModel> channels{database_, options_, mapper_,
                                                              loggers_, messages_};
    std::vector<models::ChannelModel> models(3);
    models[0].Text1 = "Group";
    models[0].Text2 = "A name long enough to live outside the string's own buffer";
    models[0].Text3 = "http://example.test/live/1.ts";
    models[0].Text4 = "guide.1";
    models[0].Text5 = "http://example.test/logo/1.png";
    models[0].Text6 = "six";
    models[0].Text7 = "seven";
    // The answer reflects the row and not the input, so this text comes back as null.
    models[0].Text8 = "not stored";
    models[0].OptionalInteger1 = 3;
    models[0].OptionalInteger2 = 4;
    models[0].OptionalInteger3 = 2;
    models[0].Flag = true;
    models[0].OwnerKey = Key(70);
    models[0].Integer1 = 7;
    models[1].Id = Key(71);
    models[1].Text2 = "keyed";
    models[1].OptionalFlag = false;
    // models[2] has nothing set but what the mapping gives every model.
    const auto given = models;

    const auto saved = Wait(channels.SaveAllAsync(models, {}));

    ASSERT_EQ(saved.size(), 3u);
    // Compared with a copy taken before the call, which would reveal a text moved out of the
    // caller's models.
    for (std::size_t i = 0; i < models.size(); ++i)
        EXPECT_EQ(Members(models[i]), Members(given[i])) << "model " << i;
    for (const auto& model : saved) {
        ASSERT_TRUE(model.Id);
        const auto row = Db().Find<ChannelEntity>(*model.Id);
        ASSERT_TRUE(row);
        // The stored row is read and mapped afresh, so values filled in during the save are
        // checked without being spelled out here.
        EXPECT_EQ(Members(model), Members(mapper_->Map<models::ChannelModel>(*row)));
    }
    EXPECT_EQ(saved[0].Text2, given[0].Text2);
    EXPECT_EQ(saved[0].Text8, std::nullopt);
    // Models 0 and 2 have no key and come first; the keyed model 1 therefore ends up at index 2.
    EXPECT_EQ(saved[2].Text2, "keyed");
}

TEST_F(DataServiceTest, BatchesOf500CommitOrRollBackOnTheirOwn)
{
    struct Case {
        int count;
        int duplicateAt; // -1: none
        int duplicateOf;
        std::int64_t expectedRows;
    };
    // With 1001 rows the batches are 0 to 499, 500 to 999, and row 1000 alone. A duplicate at 10
    // undoes the first batch and stops the rest, leaving 0; at 700 the second batch is undone and
    // 500 stay; at 1000 only the last row is lost and 1000 stay. Exactly 500 rows fill one batch,
    // and no rows at all is a valid call.
    const Case cases[] = {
        {1001, -1, 0, 1001},   {1001, 10, 5, 0},  {1001, 700, 600, 500},
        {1001, 1000, 0, 1000}, {500, -1, 0, 500}, {0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " rows, duplicate at " << c.duplicateAt);
        // Each case starts from an empty table, so its expected count does not depend on the case
        // before.
        Db().Execute("DELETE FROM Sections");
        std::vector<SectionEntity> rows(static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
            rows[i].Id = Key(i == c.duplicateAt ? c.duplicateOf : i);
        using Mode = decltype(service_)::WriteMode;
        if (c.duplicateAt < 0)
            Wait(service_.WriteInBatchesAsync(rows, Mode::Insert));
        else
            EXPECT_THROW(Wait(service_.WriteInBatchesAsync(rows, Mode::Insert)), SqliteError);
        EXPECT_EQ(Rows(), c.expectedRows);
    }
}

TEST_F(DataServiceTest, DeleteOfAMissingKeyCompletes)
{
    SectionEntity row;
    row.Id = Key(1);
    Db().Insert(row);
    Wait(service_.DeleteAsync(Key(2)));
    EXPECT_EQ(Rows(), 1);
    Wait(service_.DeleteAsync(Key(1)));
    EXPECT_EQ(Rows(), 0);
    // Both deletes raise Changed, including the one that removed no row.
    EXPECT_EQ(changes_, 2);
}

TEST_F(DataServiceTest, CancelledSaveWritesNothing)
{
    async::CancellationTokenSource source;
    // Stop is requested before either save begins, so both must throw with no row written and no
    // listener told.
    source.request_stop();
    models::SectionModel model;
    EXPECT_THROW(Wait(service_.SaveAsync(model, source.get_token(), false)),
                 async::OperationCanceledError);
    std::vector<models::SectionModel> many(3);
    EXPECT_THROW(Wait(service_.SaveAllAsync(many, source.get_token())),
                 async::OperationCanceledError);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(changes_, 0);
}

TEST_F(DataServiceTest, RowWritesAnswerTheChangedCount)
{
    SectionEntity row;
    row.Id = Key(1);
    // Unlike SaveAsync, updating a row that does not exist inserts nothing and answers 0.
    EXPECT_EQ(Wait(service_.UpdateRowAsync(row)), 0);
    EXPECT_EQ(Wait(service_.InsertRowAsync(row)), 1);
    row.Text1 = "x";
    EXPECT_EQ(Wait(service_.UpdateRowAsync(row)), 1);
}

} // namespace
} // namespace tavlo::data
