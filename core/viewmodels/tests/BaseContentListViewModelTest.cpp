/*
 * Tests the shared behaviour of the content lists through a small channel list that counts its
 * loads. Channels are saved through a data service whose change messages make the list load again,
 * and the list reads them back from a store over the same database. Where the order of answers
 * matters, a test queues pending answers and completes them by hand. Dialogs, gate, opening and
 * actions are scripted or recording fakes, so the tests can see what was asked and what was run.
 */
#include "ListFakes.h"
#include "ViewModelTestFixture.h"

#include "core/data/LocalStore3.h"
#include "core/viewmodels/lists/BaseContentListViewModel.h"
#include "core/viewmodels/items/BaseEntityItemViewModel.h"
#include "core/models/ChannelModelFields.h"

namespace tavlo::viewmodels {
namespace {

using models::ChannelModel;
using testing::PendingAnswer;
using testing::RunMainUntil;

using ChannelService = data::DataService<data::ChannelEntity, ChannelModel>;

using ChannelRow = BaseEntityItemViewModel;

// Without a model the row stays empty, which some tests use as an item with nothing to open.
std::shared_ptr<ChannelRow> Row(std::optional<ChannelModel> model)
{
    auto row = std::make_shared<ChannelRow>();
    if (model)
        row->SetModel(std::make_shared<ChannelModel>(std::move(*model)));
    return row;
}

// Lists every stored channel, or answers from the test when a pending answer is queued.
class ChannelListViewModel : public BaseContentListViewModel<ChannelRow> {
public:
    using BaseContentListViewModel::BaseContentListViewModel;
    std::shared_ptr<data::LocalStore3> Store;
    // Each load takes one answer from the front, so the answers must be queued in the order in
    // which the loads will start.
    std::deque<std::shared_ptr<PendingAnswer<std::vector<ChannelModel>>>> Pending;
    int Loads = 0;

protected:
    async::Task<std::vector<ItemPtr>> LoadItemsAsync() override
    {
        // Counted at the start, so a load that is still waiting for its answer is already
        // included.
        ++Loads;
        std::vector<ChannelModel> models;
        if (!Pending.empty()) {
            auto answer = Pending.front();
            Pending.pop_front();
            models = co_await answer->WaitAsync();
        } else {
            // A local copy keeps the store alive across the suspension, even if the list is gone
            // by then.
            auto store = Store;
            models = co_await store->GetAllAsync();
        }
        std::vector<ItemPtr> items;
        for (auto& model : models)
            items.push_back(Row(std::move(model)));
        co_return items;
    }
};

class BaseContentListViewModelTest : public testing::ViewModelTest {
protected:
    std::shared_ptr<ChannelListViewModel> NewViewModel()
    {
        auto downloads =
            std::make_shared<app::StoredDownloads>(NewDownloadStore(), NewDownloadService());
        auto vm = std::make_shared<ChannelListViewModel>(
            loggers_, navigation_, nullptr, nullptr, nullptr, downloads, downloads, records_, open_,
            records_, dialogs_, texts_, gate_, actions_);
        // Set after construction, because the class only inherits its base's constructors; a load
        // without a pending answer needs it.
        vm->Store = store_;
        return vm;
    }
    // Goes through the service and not the store, so that lists already open hear of the change.
    // The returned model carries the id it was stored under.
    ChannelModel Save(std::string name, std::string address)
    {
        ChannelModel channel;
        Name(channel) = std::move(name);
        StreamAddress(channel) = std::move(address);
        return Wait(service_->SaveAsync(channel, {}, true));
    }
    static std::vector<std::string> Names(const ChannelListViewModel& vm)
    {
        std::vector<std::string> names;
        for (const auto& item : vm.Items())
            names.push_back(item->Model() ? Name(*item->Model()).value_or("") : "-");
        return names;
    }
    // Returns after the first load is complete, so the load counts in the tests start from 1.
    std::shared_ptr<ChannelListViewModel> Initialized()
    {
        auto vm = NewViewModel();
        vm->Prepare(ScreenParameter{base::Guid::Parse("0190a0b0-0000-7000-8000-0000000000aa")});
        Wait(vm->InitializeAsync());
        return vm;
    }

    std::shared_ptr<ChannelService> service_ =
        std::make_shared<ChannelService>(database_, options_, mapper_, loggers_, messages_);
    std::shared_ptr<data::LocalStore3> store_ =
        std::make_shared<data::LocalStore3>(database_, mapper_);
    // Wraps the real record service, so a removal is noted and also carried out in the database;
    // it needs service_ to be declared first.
    std::shared_ptr<testing::RecordingRecordService> records_ =
        std::make_shared<testing::RecordingRecordService>(
            std::make_shared<DataRecordService<ChannelService>>(service_));
    std::shared_ptr<testing::RecordingOpenService> open_ =
        std::make_shared<testing::RecordingOpenService>();
    std::shared_ptr<testing::ScriptedGate> gate_ = std::make_shared<testing::ScriptedGate>();
    std::shared_ptr<testing::RecordingActions> actions_ =
        std::make_shared<testing::RecordingActions>();
};

TEST_F(BaseContentListViewModelTest, InitializationLoadsOnceWithoutEmptyingFirst)
{
    Save("one", "http://127.0.0.1/1");
    Save("two", "http://127.0.0.1/2");
    auto vm = NewViewModel();
    int resets = 0;
    // Subscribed before the list is prepared, so a reset at any point of the first load would be
    // counted.
    auto counting = vm->Items().CollectionChanged().Subscribe([&](const auto& change) {
        resets += change.Action == mvvm::CollectionChangeAction::Reset ? 1 : 0;
    });
    vm->Prepare(std::nullopt);
    Wait(vm->InitializeAsync());
    EXPECT_EQ(vm->Loads, 1);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(Names(*vm), (std::vector<std::string>{"one", "two"}));
}

TEST_F(BaseContentListViewModelTest, AChangeReloadsWithoutDuplicatesUntilTheViewIsDestroyed)
{
    Save("one", "http://127.0.0.1/1");
    auto vm = Initialized();
    vm->Prepare(std::nullopt); // preparing again keeps one attachment

    Save("two", "http://127.0.0.1/2");
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 2; }));
    // One load from the start and one for the change. A second attachment from the repeated
    // Prepare would have made it three.
    EXPECT_EQ(vm->Loads, 2);
    EXPECT_EQ(Names(*vm), (std::vector<std::string>{"one", "two"}));

    vm->ViewDestroy(mvvm::ViewFinishing::Yes);
    Save("three", "http://127.0.0.1/3");
    // Gives a reload that should not happen the chance to run before the count is checked.
    testing::RunMainUntilIdle();
    EXPECT_EQ(vm->Loads, 2);
    EXPECT_EQ(vm->Items().Count(), 2u);
}

TEST_F(BaseContentListViewModelTest, OnlyTheLatestOfOverlappingLoadsPublishes)
{
    auto vm = Initialized();
    auto older = std::make_shared<PendingAnswer<std::vector<ChannelModel>>>();
    auto newer = std::make_shared<PendingAnswer<std::vector<ChannelModel>>>();
    // Reload starts first and takes the older answer, and the change that follows takes the newer
    // one.
    vm->Pending = {older, newer};
    vm->Reload();
    vm->OnRecordsChanged();
    // One finished load and two waiting ones. Both must hold their answers before either is
    // completed, or the loads would not overlap.
    ASSERT_TRUE(RunMainUntil([&] { return vm->Loads == 3; }));

    ChannelModel fresh;
    Name(fresh) = "fresh";
    newer->Complete({fresh});
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 1; }));
    ChannelModel stale;
    Name(stale) = "stale";
    // The late answer has two rows, so publishing it would show in the count as well as in the
    // names.
    older->Complete({stale, stale});
    testing::RunMainUntilIdle();
    EXPECT_EQ(Names(*vm), (std::vector<std::string>{"fresh"}));
}

TEST_F(BaseContentListViewModelTest, ADeclinedRemovalChangesNothing)
{
    Save("one", "http://127.0.0.1/1");
    auto vm = Initialized();
    dialogs_->ScriptConfirm(false);
    Wait(vm->RemoveItemCommand()->ExecuteAsync(vm->Items()[0]));

    const auto confirms = dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::Confirm);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].Message, "Remove this entry?");
    EXPECT_EQ(confirms[0].Title, "Remove");
    EXPECT_TRUE(records_->Removed.empty());
    // The removal also runs the second action, so a declined one must leave that untouched too.
    EXPECT_TRUE(actions_->SecondKeys.empty());
    EXPECT_EQ(vm->Items().Count(), 1u);
}

TEST_F(BaseContentListViewModelTest, AConfirmedRemovalDeletesTheRecordAndReloads)
{
    const auto one = Save("one", "http://127.0.0.1/1");
    Save("two", "http://127.0.0.1/2");
    auto vm = Initialized();
    dialogs_->ScriptConfirm(true);
    // Item 0 is the first channel saved. Its removal both deletes the record and runs the second
    // action with a key made of "stream:" and the channel's address.
    Wait(vm->RemoveItemCommand()->ExecuteAsync(vm->Items()[0]));
    // The store's own change event reloads once more; the list still holds each row once.
    ASSERT_TRUE(RunMainUntil([&] { return vm->Loads >= 3 && vm->Items().Count() == 1; }));

    EXPECT_EQ(records_->Removed, std::vector<base::Guid>{*one.Id});
    EXPECT_EQ(actions_->SecondKeys, std::vector<std::string>{"stream:http://127.0.0.1/1"});
    EXPECT_EQ(Names(*vm), (std::vector<std::string>{"two"}));

    // An item without a key is removed by the empty key.
    auto keyless = Row(ChannelModel{});
    dialogs_->ScriptConfirm(true);
    Wait(vm->RemoveItemCommand()->ExecuteAsync(keyless));
    EXPECT_EQ(records_->Removed.back(), base::Guid());
}

TEST_F(BaseContentListViewModelTest, OpeningSendsTheParameterTheModelAndTheTrimmedAddress)
{
    // The blank in front and the line break at the end are stored as they are; they must be gone
    // from the address in the request.
    Save("one", " http://127.0.0.1/1\n");
    auto vm = Initialized();
    Wait(vm->ItemSelectedCommand()->ExecuteAsync(vm->Items()[0]));
    // A row without a model is still sent on, with neither model nor address.
    Wait(vm->ItemSelectedCommand()->ExecuteAsync(Row(std::nullopt)));

    ASSERT_EQ(open_->Requests.size(), 2u);
    const auto& first = open_->Requests[0];
    EXPECT_EQ(std::any_cast<ScreenParameter>(first.Parameter), *vm->Parameter());
    ASSERT_TRUE(first.Model);
    EXPECT_EQ(Name(*first.Model), "one");
    EXPECT_EQ(first.Address, "http://127.0.0.1/1");
    EXPECT_FALSE(open_->Requests[1].Model);
    EXPECT_FALSE(open_->Requests[1].Address);
}

TEST_F(BaseContentListViewModelTest, GuardedActionsRunOnlyWhenTheGateSaysYes)
{
    struct Case {
        bool first, second;
        std::size_t firstActions, secondActions, alerts;
    };
    // The gate gives both actions the same answer in each case. When both are refused there is one
    // alert in total, not one for each.
    const Case cases[] = {{true, true, 1, 1, 0}, {false, false, 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto vm = Initialized();
        *actions_ = {};
        // The fakes belong to the fixture and are shared by both rounds, so calls from the first
        // would otherwise be counted in the second.
        dialogs_->Clear();
        gate_->First = c.first;
        gate_->Second = c.second;
        Wait(vm->RunFirstActionAsync("key-1"));
        Wait(vm->RunSecondActionAsync("key-2"));
        EXPECT_EQ(actions_->FirstKeys.size(), c.firstActions);
        EXPECT_EQ(actions_->SecondKeys.size(), c.secondActions);
        const auto alerts = dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::Alert);
        ASSERT_EQ(alerts.size(), c.alerts);
        if (c.firstActions == 1) {
            EXPECT_EQ(actions_->FirstKeys[0], "key-1");
            EXPECT_TRUE(actions_->FirstFlags[0]);
            EXPECT_EQ(actions_->SecondKeys[0], "key-2");
        } else {
            EXPECT_EQ(alerts[0].Message, "Not available now");
            EXPECT_EQ(alerts[0].Title, "Unavailable");
            EXPECT_EQ(alerts[0].Texts, std::vector<std::string>{"OK"});
        }
    }
}

} // namespace
} // namespace tavlo::viewmodels
