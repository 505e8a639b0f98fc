/*
 * Covers a list that removes items by their own key, takes them out of the shown list itself and
 * refreshes on a published message. FavouritesViewModel supplies the loading, the item action and
 * the refresh, and counts or records each. Saves go through service_, loads read the same database
 * through Store, and removals pass records_, which notes the key before the service deletes the
 * record. Messages are handled on the main thread, so a test has to pump it to see their effect.
 */
#include "ListFakes.h"
#include "ViewModelTestFixture.h"

#include "core/data/LocalStore3.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/items/BaseEntityItemViewModel.h"
#include "core/viewmodels/lists/BaseKindViewModelC.h"

#include <thread>

namespace tavlo::viewmodels {
namespace {

using models::ChannelModel;
using testing::PropertyCounter;
using testing::RunMainUntil;

using ChannelService = data::DataService<data::ChannelEntity, ChannelModel>;
using KindRow = BaseEntityItemViewModel;

class FavouritesViewModel : public BaseKindViewModelC<KindRow> {
public:
    using BaseKindViewModelC::BaseKindViewModelC;
    // Assigned after construction by NewViewModel. It has to be set before the first load, which
    // dereferences it unchecked.
    std::shared_ptr<data::LocalStore3> Store;
    int Loads = 0;
    int Refreshes = 0;
    std::vector<ItemPtr> Acted;

protected:
    async::Task<std::vector<ItemPtr>> LoadItemsAsync() override
    {
        ++Loads;
        // Held locally so the store outlives the suspension even if the view model is released
        // during the fetch.
        auto store = Store;
        auto models = co_await store->GetAllAsync();
        std::vector<ItemPtr> items;
        for (auto& model : models) {
            auto row = std::make_shared<KindRow>();
            row->SetModel(std::make_shared<ChannelModel>(std::move(model)));
            items.push_back(std::move(row));
        }
        co_return items;
    }
    // Keeps the item it was given, so a test can compare the pointer with the one passed to the
    // command.
    async::Task<void> RunItemActionAsync(ItemPtr item, async::CancellationToken) override
    {
        Acted.push_back(std::move(item));
        co_return;
    }
    async::Task<void> RefreshAsync() override
    {
        ++Refreshes;
        co_return;
    }
};

class BaseKindViewModelCTest : public testing::ViewModelTest {
protected:
    std::shared_ptr<FavouritesViewModel> NewViewModel()
    {
        auto downloads =
            std::make_shared<app::StoredDownloads>(NewDownloadStore(), NewDownloadService());
        // downloads and records_ each fill two parameters, so both roles share one object and
        // records_ sees the removals.
        auto vm = std::make_shared<FavouritesViewModel>(
            loggers_, navigation_, nullptr, nullptr, nullptr, downloads, downloads, records_,
            std::make_shared<testing::RecordingOpenService>(), records_, dialogs_, texts_,
            messages_, std::make_shared<testing::ScriptedGate>(),
            std::make_shared<testing::RecordingActions>());
        vm->Store = std::make_shared<data::LocalStore3>(database_, mapper_);
        return vm;
    }
    void Save(std::string name)
    {
        ChannelModel channel;
        Name(channel) = std::move(name);
        Wait(service_->SaveAsync(channel, {}, true));
    }

    // Has to be declared before records_, whose initialiser wraps it.
    std::shared_ptr<ChannelService> service_ =
        std::make_shared<ChannelService>(database_, options_, mapper_, loggers_, messages_);
    std::shared_ptr<testing::RecordingRecordService> records_ =
        std::make_shared<testing::RecordingRecordService>(
            std::make_shared<DataRecordService<ChannelService>>(service_));
};

TEST_F(BaseKindViewModelCTest, AConfirmedRemovalTakesTheItemOutWithoutReloading)
{
    Save("one");
    Save("two");
    auto vm = NewViewModel();
    Wait(vm->InitializeAsync());
    // Created after the initial load, so the two notices counted at the end belong to the two
    // removals.
    PropertyCounter hasItems(*vm, "HasItems");

    // The first pass leaves one item and HasItems true; the second takes the last one and HasItems
    // turns false. Index 0 works both times because the removed item is already gone from the
    // list.
    for (const bool last : {false, true}) {
        const auto item = vm->Items()[0];
        dialogs_->ScriptConfirm(true);
        Wait(vm->RemoveItemCommand()->ExecuteAsync(item));
        EXPECT_FALSE(vm->Items().Contains(item));
        EXPECT_EQ(records_->Removed.back(), *item->Model()->Id);
        EXPECT_EQ(vm->HasItems(), !last);
    }
    // The single load is the one from InitializeAsync: the item is taken out of the list directly
    // and nothing is fetched again. The empty store below shows that the deletions also went
    // through.
    EXPECT_EQ(vm->Loads, 1);
    EXPECT_EQ(hasItems.Count(), 2);
    EXPECT_TRUE(Wait(vm->Store->GetAllAsync()).empty());
}

TEST_F(BaseKindViewModelCTest, ADeclinedRemovalKeepsEverything)
{
    Save("one");
    auto vm = NewViewModel();
    Wait(vm->InitializeAsync());
    dialogs_->ScriptConfirm(false);
    Wait(vm->RemoveItemCommand()->ExecuteAsync(vm->Items()[0]));
    EXPECT_TRUE(records_->Removed.empty());
    EXPECT_EQ(vm->Items().Count(), 1u);
}

TEST_F(BaseKindViewModelCTest, AnItemWithoutKeyIsRemovedByTheEmptyKey)
{
    auto vm = NewViewModel();
    auto row = std::make_shared<KindRow>();
    // A fresh model has no Id. The removal still goes ahead and passes a default-constructed Guid
    // in place of the missing key.
    row->SetModel(std::make_shared<ChannelModel>());
    dialogs_->ScriptConfirm(true);
    Wait(vm->RemoveItemCommand()->ExecuteAsync(row));
    EXPECT_EQ(records_->Removed, std::vector<base::Guid>{base::Guid()});
}

TEST_F(BaseKindViewModelCTest, ARefreshMessageFromAnyThreadRunsTheRefreshOnTheMainThread)
{
    auto vm = NewViewModel();
    std::thread publisher([this] { messages_->Publish(ListRefreshMessage(this)); });
    // Joining first means the message is published before the main loop is pumped. Refreshes is a
    // plain int, so it must be changed on the thread that reads it here.
    publisher.join();
    ASSERT_TRUE(RunMainUntil([&] { return vm->Refreshes == 1; }));

    // Once the view model is gone a message reaches nothing.
    std::weak_ptr<FavouritesViewModel> weak = vm;
    vm.reset();
    // vm was the only owner left, so this fails if the subscription or the finished refresh keeps
    // a strong reference.
    EXPECT_TRUE(weak.expired());
    messages_->Publish(ListRefreshMessage(this));
    EXPECT_FALSE(messages_->HasSubscribers<ListRefreshMessage>());
}

TEST_F(BaseKindViewModelCTest, TheItemActionCommandRunsTheSubclassAction)
{
    auto vm = NewViewModel();
    auto row = std::make_shared<KindRow>();
    // The list was never loaded and the row has no model: the command hands its argument to the
    // action as it is.
    Wait(vm->ItemActionCommand()->ExecuteAsync(row));
    ASSERT_EQ(vm->Acted.size(), 1u);
    EXPECT_EQ(vm->Acted[0], row);
}

} // namespace
} // namespace tavlo::viewmodels
