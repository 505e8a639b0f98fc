/*
 * Follows a progress item through loading, transfer reports, detaching and stopping, over a local
 * store with fakes for running transfers and linked records. The fixture builds each item and
 * counts its Loaded and PropertyChanged events, so tests check how often something was announced
 * as well as its value. Reports are delivered on the main thread, so a test has to run pending
 * work with RunUntil or RunPending before it reads the outcome.
 */
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/data/LocalStore5.h"
#include "core/models/ProgressEventSourceRecord.h"
#include "core/viewmodels/stores/DownloadLookup.h"
#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/tests/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace tavlo::viewmodels {
namespace {

using testing::ItemDataTest;
using testing::RunUntil;

class FakeTransferRegistry : public ITransferRegistry {
public:
    std::map<std::string, std::shared_ptr<models::TransferReceiver>> Transfers;
    // Matches the exact address and answers null for an unknown one, which is how a download
    // without a running transfer looks to the item.
    std::shared_ptr<models::TransferReceiver> FindTransfer(std::string sourceAddress) override
    {
        auto found = Transfers.find(sourceAddress);
        return found == Transfers.end() ? nullptr : found->second;
    }
};

class FakeLinkedRecords : public ILinkedRecordSource {
public:
    // Keeps every requested id in order, so a test can also show that no request was made.
    std::vector<base::Guid> Asked;
    async::Task<std::any> GetByIdAsync(base::Guid id, async::CancellationToken) override
    {
        Asked.push_back(id);
        // The content must be a std::string, because the load test casts the linked record back to
        // exactly that type.
        co_return std::any(std::string("linked ") + id.ToString());
    }
};

// A receiver that is not one the items can follow.
class PlainReceiver : public models::TransferReceiver {
public:
    void ReportStatus(models::TransferStatus) override {}
    void ReportProgress(const models::TransferProgress&) override {}
};

class ProgressItemViewModelTest : public ItemDataTest {
protected:
    using DownloadService = data::DataService<data::DownloadEntity, models::DownloadModel>;

    // The model may be null. Several items made in one test share the counters, so the second load
    // is awaited as loaded_ == 2.
    std::shared_ptr<ProgressItemViewModel> MakeItem(std::shared_ptr<models::ChannelModel> model)
    {
        auto item = std::make_shared<ProgressItemViewModel>(
            lookup_, store_, registry_,
            std::make_shared<DownloadLookup>(
                std::make_shared<data::LocalStore5>(database_, mapper_)),
            linked_, loggers_);
        // Set before the subscriptions, so whatever this announces is not counted.
        item->SetModel(std::move(model));
        subscriptions_.push_back(item->Loaded.Subscribe([this](const void*) { ++loaded_; }));
        subscriptions_.push_back(item->PropertyChanged().Subscribe(
            [this](const std::string& name) { changed_.push_back(name); }));
        return item;
    }

    // Downloads made here share one id and differ only in address and state, so it is the address
    // that selects a transfer.
    std::shared_ptr<models::DownloadModel> Download(std::string address, std::int32_t state)
    {
        auto download = std::make_shared<models::DownloadModel>();
        download->Id = data::testing::Key(40);
        SourceAddress(*download) = std::move(address);
        download->State = state;
        return download;
    }

    // Registers the kind of receiver an item can follow. The tests call it before the item gets
    // its download, so the lookup by address finds it.
    std::shared_ptr<models::ProgressEventSourceRecord> Transfer(const std::string& address)
    {
        auto transfer = std::make_shared<models::ProgressEventSourceRecord>();
        registry_->Transfers[address] = transfer;
        return transfer;
    }

    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count(changed_.begin(), changed_.end(), name));
    }

    std::shared_ptr<FakeTransferRegistry> registry_ = std::make_shared<FakeTransferRegistry>();
    std::shared_ptr<FakeLinkedRecords> linked_ = std::make_shared<FakeLinkedRecords>();
    std::shared_ptr<DownloadService> downloads_ =
        std::make_shared<DownloadService>(database_, options_, mapper_, loggers_, messages_);
    int loaded_ = 0;
    std::vector<std::string> changed_;
    // Declared after the counters its callbacks write to, and therefore destroyed before them.
    std::vector<base::Subscription> subscriptions_;
};

TEST_F(ProgressItemViewModelTest, LoadFindsTheStoredDownloadFollowsItsTransferAndLinksTheRecord)
{
    auto model = StoredChannel("Film");
    PictureAddress(*model) = "http://127.0.0.1/film.png";
    models::DownloadModel stored;
    // The item finds the stored download by this key derived from the model's id; the download's
    // own address then leads to the transfer.
    DownloadKey(stored) = ProgressItemViewModel::DownloadKeyFor(*model->Id);
    SourceAddress(stored) = "http://127.0.0.1/Film";
    stored.State = 1;
    Wait(downloads_->SaveAsync(stored, {}, true));
    auto transfer = Transfer("http://127.0.0.1/Film");
    auto item = MakeItem(model);

    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));

    ASSERT_TRUE(item->Item());
    EXPECT_EQ(item->ItemState(), std::optional<std::int32_t>(1));
    EXPECT_TRUE(item->IsAttached());
    // The test gives the transfer no id, so equality shows that attaching passed on the download's
    // id.
    EXPECT_EQ(transfer->Id, item->Item()->Id);
    ASSERT_EQ(linked_->Asked.size(), 1u);
    EXPECT_EQ(linked_->Asked[0], *model->Id);
    EXPECT_EQ(std::any_cast<std::string>(item->LinkedRecord()), "linked " + model->Id->ToString());
    for (const char* name : {"HasPicture", "ItemState", "Progress", "LinkedRecord"})
        EXPECT_EQ(Count(name), 1) << name;
    EXPECT_FALSE(item->IsLoading());

    // Status reports from the transfer's own thread reach the item on the main thread.
    std::thread worker([transfer] { transfer->ReportStatus(models::TransferStatus::Completed); });
    // Once joined, the report has been made, and only its delivery on the main thread is left to
    // wait for.
    worker.join();
    ASSERT_TRUE(RunUntil([&] { return item->ItemState() == 3; }));
    EXPECT_EQ(Count("ItemState"), 2);
}

// Without a stream address there is no download, but the model's id still leads to one linked
// record request. Without an id neither lookup happens, so the count stays at 1.
TEST_F(ProgressItemViewModelTest, NoDownloadLookupWithoutAddressOrKey)
{
    auto withoutAddress = StoredChannel("NoAddress");
    StreamAddress(*withoutAddress).reset();
    PictureAddress(*withoutAddress) = "p.png";
    auto item = MakeItem(withoutAddress);
    item->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 1; }));
    EXPECT_FALSE(item->Item());
    EXPECT_EQ(linked_->Asked.size(), 1u);

    auto withoutKey = std::make_shared<models::ChannelModel>(*withoutAddress);
    withoutKey->Id.reset();
    StreamAddress(*withoutKey) = "http://127.0.0.1/x";
    auto second = MakeItem(withoutKey);
    second->Load();
    ASSERT_TRUE(RunUntil([&] { return loaded_ == 2; }));
    EXPECT_FALSE(second->Item());
    EXPECT_EQ(linked_->Asked.size(), 1u);
}

TEST_F(ProgressItemViewModelTest, ItemFollowsOnlyTheFirstTransferUntilDetached)
{
    auto first = Transfer("a");
    auto second = Transfer("b");
    auto item = MakeItem(nullptr);
    EXPECT_EQ(item->ItemState(), std::nullopt);

    item->SetItem(Download("a", 3));
    EXPECT_EQ(item->ItemState(), std::optional<std::int32_t>(3));
    // The item is still attached to "a", so this second download must not move it to "b".
    item->SetItem(Download("b", 0));
    second->ReportStatus(models::TransferStatus::Transferring);
    first->ReportStatus(models::TransferStatus::Cancelled);
    // Only the Cancelled report from "a" may be counted; it sets state 4, whereas the earlier
    // report from "b" must have no effect.
    ASSERT_TRUE(RunUntil([&] { return Count("ItemState") == 1; }));
    EXPECT_EQ(item->ItemState(), std::optional<std::int32_t>(4));

    item->Detach();
    // A repeated call must change nothing.
    item->Detach();
    EXPECT_FALSE(item->IsAttached());
    first->ReportStatus(models::TransferStatus::Failed);
    // Runs anything the report might have queued; without it the unchanged state would prove
    // nothing.
    async::MainThread::Instance().RunPending();
    EXPECT_EQ(item->ItemState(), std::optional<std::int32_t>(4));
    EXPECT_EQ(first->ValueChanged.SubscriberCount(), 0u);

    item->SetItem(Download("b", 0));
    EXPECT_TRUE(item->IsAttached());
}

// The first address finds a receiver of the wrong kind and the second finds none. Neither
// attaches, yet the state still comes from the download.
TEST_F(ProgressItemViewModelTest, ReceiversThatCannotBeFollowedLeaveTheItemDetached)
{
    registry_->Transfers["plain"] = std::make_shared<PlainReceiver>();
    auto item = MakeItem(nullptr);
    item->SetItem(Download("plain", 5));
    EXPECT_FALSE(item->IsAttached());
    EXPECT_EQ(item->ItemState(), std::optional<std::int32_t>(5));
    item->SetItem(Download("nowhere", 2));
    EXPECT_FALSE(item->IsAttached());
}

TEST_F(ProgressItemViewModelTest, ProgressMovesUpOnlyPastAWholePercent)
{
    struct Step {
        double percentage;
        double shown;
    };
    // The rows fit this rule: a report rounded to a whole percent must exceed the value shown, and
    // is then shown unrounded. 10.9 rounds to 11 and passes 10.6, but 11.4 also rounds to 11 and
    // does not pass 11.2. 50.5 is held back after 50.2, so its half is not rounded up. Falling
    // values are ignored and 140 is not capped.
    const std::vector<Step> steps = {{10.6, 10.6}, {10.9, 10.9},  {11.2, 11.2}, {11.4, 11.2},
                                     {11.6, 11.6}, {3.0, 11.6},   {50.2, 50.2}, {50.5, 50.2},
                                     {51.5, 51.5}, {140.0, 140.0}};
    auto transfer = Transfer("a");
    auto item = MakeItem(nullptr);
    item->SetProgress(10.4);
    item->SetItem(Download("a", 1));
    int announced = 0;
    for (const auto& step : steps) {
        transfer->ReportProgress({step.percentage, 0, -1});
        // Delivered one at a time, so each report is judged against the value the previous one
        // left.
        async::MainThread::Instance().RunPending();
        EXPECT_DOUBLE_EQ(item->Progress(), step.shown) << step.percentage;
        if (step.shown == step.percentage)
            ++announced;
    }
    // Seven steps are shown, so seven announcements are expected, which leaves none for the
    // starting value set above.
    EXPECT_EQ(Count("Progress"), announced);
}

TEST_F(ProgressItemViewModelTest, StreamKeyNeedsAModel)
{
    auto item = MakeItem(nullptr);
    EXPECT_THROW(item->StreamKey(), std::logic_error);
    item->SetModel(StoredChannel("Key"));
    EXPECT_EQ(item->StreamKey(), "stream:http://127.0.0.1/Key");
}

TEST_F(ProgressItemViewModelTest, StopCancelsThePictureLookup)
{
    lookup_->Hold = true;
    auto item = MakeItem(StoredChannel("Slow"));
    item->Load();
    // Waits until the held lookup has begun, as otherwise Stop would have nothing to cancel.
    ASSERT_TRUE(RunUntil([&] { return lookup_->Calls.size() == 1; }));
    item->Stop();
    ASSERT_TRUE(RunUntil([&] { return lookup_->Cancelled == 1; }));
    EXPECT_FALSE(item->IsLoading());
    EXPECT_EQ(loaded_, 0);
    // The linked record is not requested after a cancelled picture lookup, and Loaded is not
    // raised.
    EXPECT_TRUE(linked_->Asked.empty());
}

} // namespace
} // namespace tavlo::viewmodels
