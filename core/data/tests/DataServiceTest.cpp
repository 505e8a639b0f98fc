#include "DataTestFixture.h"

#include "core/data/DataService.h"
#include "core/data/SqliteError.h"
#include "core/data/TableQuery.h"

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
    const auto saved = Wait(service_.SaveAsync(model, {}, false));
    ASSERT_TRUE(saved.Id);
    EXPECT_EQ(saved.UpdatedAt, clock_->UtcNow());
    EXPECT_EQ(Rows(), 1);

    auto changed = saved;
    changed.Text3 = "second";
    clock_->Advance(base::TimeSpan::FromSeconds(1));
    const auto updated = Wait(service_.SaveAsync(changed, {}, false));
    EXPECT_EQ(updated.Id, saved.Id);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Db().Find<SectionEntity>(*saved.Id)->Text3, "second");
    EXPECT_GT(*Db().Find<SectionEntity>(*saved.Id)->UpdatedAt, *saved.UpdatedAt);

    models::SectionModel keyed;
    keyed.Id = Key(5);
    keyed.Text3 = "keyed";
    Wait(service_.SaveAsync(keyed, {}, false));
    ASSERT_TRUE(Db().Find<SectionEntity>(Key(5)));
    EXPECT_EQ(Db().Find<SectionEntity>(Key(5))->Text3, "keyed");
    EXPECT_EQ(changes_, 3);
}

TEST_F(DataServiceTest, SaveAllPutsNewModelsFirstAndWritesKeyedOnesEvenWithoutARow)
{
    SectionEntity existing;
    existing.Id = Key(1);
    existing.Text3 = "old";
    Db().Insert(existing);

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

TEST_F(DataServiceTest, BatchesOf500CommitOrRollBackOnTheirOwn)
{
    struct Case {
        int count;
        int duplicateAt; // -1: none
        int duplicateOf;
        std::int64_t expectedRows;
    };
    const Case cases[] = {
        {1001, -1, 0, 1001},   {1001, 10, 5, 0},  {1001, 700, 600, 500},
        {1001, 1000, 0, 1000}, {500, -1, 0, 500}, {0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " rows, duplicate at " << c.duplicateAt);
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
    EXPECT_EQ(changes_, 2);
}

TEST_F(DataServiceTest, CancelledSaveWritesNothing)
{
    async::CancellationTokenSource source;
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
    EXPECT_EQ(Wait(service_.UpdateRowAsync(row)), 0);
    EXPECT_EQ(Wait(service_.InsertRowAsync(row)), 1);
    row.Text1 = "x";
    EXPECT_EQ(Wait(service_.UpdateRowAsync(row)), 1);
}

} // namespace
} // namespace tavlo::data
