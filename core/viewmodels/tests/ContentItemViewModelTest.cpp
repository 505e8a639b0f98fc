/*
 * Drives the load of an item view model, which counts the entries of its record, finds the parent
 * record and builds the record's key from both titles. The fixture stores a small parent and child
 * structure, and each test either counts through the store or puts in a fake counter that can be
 * held open. Load finishes later, so the tests pump with RunUntil until an event, a recorded call
 * or a log line shows how far it has come, and check the state after that.
 */
#include "core/data/LocalStore11.h"
#include "core/data/LocalStore3.h"
#include "core/viewmodels/items/KindOneItemViewModel.h"
#include "core/viewmodels/items/KindTwoItemViewModel.h"
#include "core/viewmodels/items/KindZeroItemViewModel.h"
#include "core/models/OwnerRecordFields.h"
#include "core/viewmodels/stores/OwnerRecordServices.h"
#include "core/viewmodels/tests/ItemTestSupport.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

base::Guid TestKey(int n)
{
    return data::testing::Key(n);
}
using testing::ItemDataTest;
using testing::RunUntil;

// Records its questions; with Hold set it waits until its token is cancelled.
class FakeCounter : public IContentCounter {
public:
    struct Call {
        base::Guid Id;
        std::int32_t Kind;
    };
    std::int32_t Answer = 0;
    // Has to be set before the load starts, because CountAsync looks at it once per call, right
    // after recording the question.
    bool Hold = false;
    std::vector<Call> Calls;
    int Cancelled = 0;

    async::Task<std::int32_t> CountAsync(base::Guid id, std::int32_t kind,
                                         async::CancellationToken token) override
    {
        // Recorded before the wait, so a test that sees Calls grow knows the load has reached the
        // counter and can be stopped there.
        Calls.push_back({id, kind});
        if (Hold) {
            try {
                // An hour is far longer than a test runs, so in practice only the token ends this
                // wait.
                co_await async::Delay(base::TimeSpan::FromHours(1), token);
            } catch (const async::OperationCanceledError&) {
                ++Cancelled;
                // Passed on so that the load sees a cancellation. Swallowed here, it would fall
                // through to the return below and deliver Answer as a real count.
                throw;
            }
        }
        co_return Answer;
    }
};

class ContentItemViewModelTest : public ItemDataTest {
protected:
    ContentItemViewModelTest()
    {
        // An owner record "Films" under the parent "Playlist", holding two films and a channel.
        parent_ = SaveOwner("Playlist", std::nullopt);
        // The parent has to be saved first, because its stored key goes into this record.
        owner_ = SaveOwner("Films", parent_);
        int n = 0;
        for (auto kind :
             {models::ContentKind::Film, models::ContentKind::Film, models::ContentKind::Live}) {
            data::ChannelEntity row;
            row.Id = TestKey(100 + n);
            // The increment comes after the key was made from the same n, so the rows get keys
            // 100, 101 and 102 with positions 0, 1 and 2.
            row.Position = n++;
            row.ContentKind = models::ToInt(kind);
            Db().Insert(row);
            // Membership is a row of its own that holds both keys as text. Without it the channel
            // row would be stored but would belong to no owner.
            data::StoredRecordG member;
            member.ItemId = row.Id.ToString();
            member.OwnerId = owner_.ToString();
            Db().Insert(member);
        }
    }

    base::Guid SaveOwner(const std::string& title, std::optional<base::Guid> parent)
    {
        models::ServiceRecordM record;
        Title(record) = title;
        ParentId(record) = parent;
        auto stored = Wait(owners_->SaveAsync(record, {}, true));
        // The key is read from the stored record, since the one passed in was never given one.
        return *stored.Id;
    }

    // Adds up the events of every item tracked in a test in one counter and one name list. A test
    // with three items therefore sees the sum in loaded_, not a count per item.
    template <typename TItem> std::shared_ptr<TItem> Track(std::shared_ptr<TItem> item)
    {
        subscriptions_.push_back(item->Loaded.Subscribe([this](const void*) { ++loaded_; }));
        subscriptions_.push_back(item->PropertyChanged().Subscribe(
            [this](const std::string& name) { changed_.push_back(name); }));
        return item;
    }

    // The argument answers for records with a key of their own; parentCounter_ answers for special
    // entries without one.
    std::shared_ptr<KindOneItemViewModel> MakeKindOne(std::shared_ptr<IContentCounter> counter)
    {
        return Track(std::make_shared<KindOneItemViewModel>(parents_, parentCounter_,
                                                            std::move(counter), loggers_));
    }

    // Builds the record in memory only. With a null id it stands for an entry that has no key and
    // can be counted only through its marker.
    std::shared_ptr<models::ServiceRecordM> Record(std::optional<base::Guid> id)
    {
        auto record = std::make_shared<models::ServiceRecordM>();
        record->Id = id;
        Title(*record) = "Films";
        ParentId(*record) = parent_;
        return record;
    }

    using OwnerService = data::DataService<data::StoredRecordE, models::ServiceRecordM>;
    // These initializers run before the constructor body, which already saves owners through this
    // service.
    std::shared_ptr<OwnerService> owners_ =
        std::make_shared<OwnerService>(database_, options_, mapper_, loggers_, messages_);
    std::shared_ptr<OwnerRecordSource> parents_ = std::make_shared<OwnerRecordSource>(
        std::make_shared<data::LocalStore11>(database_, mapper_));
    std::shared_ptr<OwnerItemCounter> counter_ =
        std::make_shared<OwnerItemCounter>(std::make_shared<data::LocalStore3>(database_, mapper_));
    std::shared_ptr<FakeCounter> parentCounter_ = std::make_shared<FakeCounter>();
    base::Guid parent_;
    base::Guid owner_;
    int loaded_ = 0;
    std::vector<std::string> changed_;
    // Declared last and so destroyed first, ahead of the counter and the name list that the
    // callbacks write to.
    std::vector<base::Subscription> subscriptions_;
};

TEST_F(ContentItemViewModelTest, LoadCountsTheRecordsItemsAndKeysItByItsParent)
{
    auto item = MakeKindOne(counter_);
    auto record = Record(owner_);
    item->SetModel(record);

    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));

    // The owner holds three entries, but this item counts films only, so the channel is left out
    // and 2 remains.
    EXPECT_EQ(item->Count(), std::optional<std::int32_t>(2));
    ASSERT_TRUE(item->Parent());
    EXPECT_EQ(Title(*item->Parent()), "Playlist");
    // The load writes the key into the record it was given: the parent's title, a bar, then its
    // own title.
    EXPECT_EQ(Key(*record), "Playlist|Films");
    EXPECT_FALSE(item->IsLoading());
    EXPECT_NE(std::find(changed_.begin(), changed_.end(), "Count"), changed_.end());
    EXPECT_TRUE(parentCounter_->Calls.empty());
}

TEST_F(ContentItemViewModelTest, KnownCountNoRecordOrRunningLoadOnlyReportLoaded)
{
    auto counted = MakeKindOne(counter_);
    counted->SetModel(Record(owner_));
    counted->SetCount(5);
    counted->Load();
    // Checked without pumping: with a count already known, Load reports at once. The item without
    // a record below does the same.
    EXPECT_EQ(loaded_, 1);

    auto empty = MakeKindOne(counter_);
    empty->Load();
    EXPECT_EQ(loaded_, 2);

    auto held = std::make_shared<FakeCounter>();
    held->Hold = true;
    auto busy = MakeKindOne(held);
    busy->SetModel(Record(owner_));
    busy->Load();
    // The first load is still held in the counter, so this one only reports Loaded. That makes
    // three reports from three items, none of them from a finished count.
    busy->Load();
    EXPECT_EQ(loaded_, 3);
    ASSERT_TRUE(RunUntil([&] { return held->Calls.size() == 1; }));
    busy->Stop();
    ASSERT_TRUE(RunUntil([&] { return held->Cancelled == 1; }));
    // Still one question after the stop, which shows that the second Load did not queue another
    // count.
    EXPECT_EQ(held->Calls.size(), 1u);
}

TEST_F(ContentItemViewModelTest, StopThenLoadRunsAgainWithAFreshToken)
{
    auto held = std::make_shared<FakeCounter>();
    held->Hold = true;
    auto item = MakeKindOne(held);
    item->SetModel(Record(owner_));
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return held->Calls.size() == 1; }));
    item->Stop();
    // Holds directly after Stop, before the counter has noticed the cancellation.
    EXPECT_FALSE(item->IsLoading());
    // Lets the old load unwind before the counter is set to answer, so the two runs do not
    // overlap.
    ASSERT_TRUE(RunUntil([&] { return held->Cancelled == 1; }));

    held->Hold = false;
    held->Answer = 9;
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));
    EXPECT_EQ(item->Count(), std::optional<std::int32_t>(9));
}

TEST_F(ContentItemViewModelTest, SpecialEntryIsCountedByItsParentAndOtherMarkersFail)
{
    parentCounter_->Answer = 42;
    auto item = MakeKindOne(counter_);
    auto special = Record(std::nullopt);
    // Marker 0 on a record without a key sends the question to the parent counter, with the
    // parent's key and this item's kind, 1.
    Marker(*special) = 0;
    item->SetModel(special);
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));
    EXPECT_EQ(item->Count(), std::optional<std::int32_t>(42));
    ASSERT_EQ(parentCounter_->Calls.size(), 1u);
    EXPECT_EQ(parentCounter_->Calls[0].Id, parent_);
    EXPECT_EQ(parentCounter_->Calls[0].Kind, 1);

    // The task is not awaited, so the exception has to come out of the call itself.
    EXPECT_THROW(item->LoadCountByMarkerAsync(2, parent_, {}), std::out_of_range);
    auto wrong = MakeKindOne(counter_);
    auto record = Record(std::nullopt);
    Marker(*record) = 2;
    wrong->SetModel(record);
    wrong->Load();
    // Through Load the same marker raises no exception here; the log line is the sign to wait for,
    // as Loaded is not raised.
    ASSERT_TRUE(RunUntil([&] { return loggers_->Contains("marker 2"); }));
    EXPECT_TRUE(wrong->IsLoading());
    EXPECT_EQ(loaded_, 1);
}

TEST_F(ContentItemViewModelTest, RecordWithoutMarkerOrKeyIsNotCountedAndLoadsAgain)
{
    auto item = MakeKindOne(counter_);
    auto record = Record(std::nullopt);
    item->SetModel(record);
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));
    // With neither key nor marker there is nothing to count, yet the parent is still looked up and
    // the key written, so the load completes. The count stays empty and the next Load starts over.
    EXPECT_EQ(item->Count(), std::nullopt);
    EXPECT_EQ(Key(*record), "Playlist|Films");
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 2; }));
}

TEST_F(ContentItemViewModelTest, MissingParentEndsTheLoadWithANamedError)
{
    auto item = MakeKindOne(counter_);
    auto record = Record(owner_);
    // No owner was saved under this key; the fixture's channel rows use 100 to 102.
    ParentId(*record) = TestKey(999);
    item->SetModel(record);
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loggers_->Contains("no parent record"); }));
    EXPECT_EQ(loaded_, 0);
    // The count is already set when the parent lookup fails, so it stays. The key needs the
    // parent's title and is therefore left empty.
    EXPECT_EQ(item->Count(), std::optional<std::int32_t>(2));
    EXPECT_FALSE(Key(*record));
}

TEST_F(ContentItemViewModelTest, EachKindCountsItsOwnKind)
{
    auto counter = std::make_shared<FakeCounter>();
    auto parentCounter = std::make_shared<FakeCounter>();
    // The third type takes its constructor arguments in a different order, with the parent source
    // last.
    std::vector<std::pair<std::shared_ptr<ContentItemViewModel>, std::int32_t>> items = {
        {std::make_shared<KindZeroItemViewModel>(parents_, parentCounter, counter, loggers_), 0},
        {std::make_shared<KindOneItemViewModel>(parents_, parentCounter, counter, loggers_), 1},
        {std::make_shared<KindTwoItemViewModel>(parentCounter, counter, loggers_, parents_), 2}};
    for (auto& [item, kind] : items) {
        // All three items share the two fakes, so the calls of the previous round have to go
        // before the sizes are checked.
        counter->Calls.clear();
        parentCounter->Calls.clear();
        async::SyncWait(item->LoadCountByIdAsync(owner_, {}));
        async::SyncWait(item->LoadCountByMarkerAsync(0, parent_, {}));
        ASSERT_EQ(counter->Calls.size(), 1u);
        EXPECT_EQ(counter->Calls[0].Kind, kind);
        EXPECT_EQ(counter->Calls[0].Id, owner_);
        ASSERT_EQ(parentCounter->Calls.size(), 1u);
        EXPECT_EQ(parentCounter->Calls[0].Kind, kind);
        EXPECT_EQ(parentCounter->Calls[0].Id, parent_);
    }
}

} // namespace
} // namespace tavlo::viewmodels
