/*
 * Covers a list that builds one item per model from a source and rebuilds itself when the records
 * change. By default the source reads the store that Save writes to, and changes_ reports those
 * saves, so one save runs the whole path from store to list. ScriptedSource replaces that source
 * where the order of answers matters. Created counts the items the view model asks for, which lets
 * a test tell how many loads ran and how far they got.
 */
#include "ViewModelTestFixture.h"

#include "core/viewmodels/lists/BaseKindViewModelD.h"

namespace tavlo::viewmodels {
namespace {

using models::DownloadModel;
using testing::PendingAnswer;
using testing::PropertyCounter;
using testing::RunMainUntil;

struct DownloadRow {
    DownloadModel Model;
};

// Leaves out the downloads titled "skip".
class DownloadListViewModel : public BaseKindViewModelD<DownloadRow, DownloadModel> {
public:
    using BaseKindViewModelD::BaseKindViewModelD;
    int Created = 0;

protected:
    async::Task<ItemPtr> CreateItemAsync(DownloadModel model) override
    {
        // Counted before the title check, so left-out downloads are included.
        ++Created;
        if (Title(model) == "skip")
            co_return nullptr;
        co_return std::make_shared<DownloadRow>(DownloadRow{std::move(model)});
    }
};

// Answers each fetch from the test, so two loads can overlap.
class ScriptedSource : public IModelSource<DownloadModel> {
public:
    // The slot is chosen by the order of the fetches, starting at 0, and slots can be completed in
    // any order. A fetch beyond the last slot fails.
    std::vector<PendingAnswer<std::vector<DownloadModel>>> Answers =
        std::vector<PendingAnswer<std::vector<DownloadModel>>>(4);
    std::size_t Asked = 0;

    async::Task<std::vector<DownloadModel>> GetAllModelsAsync(std::optional<std::string>,
                                                              std::optional<std::int32_t>) override
    {
        // The reference is used across the wait, so Answers must not be resized while a fetch is
        // pending. at() throws std::out_of_range when no slot is left.
        auto& answer = Answers.at(Asked++);
        auto models = co_await answer.WaitAsync();
        co_return models;
    }
};

class BaseKindViewModelDTest : public testing::ViewModelTest {
protected:
    std::shared_ptr<DownloadListViewModel>
    NewViewModel(std::shared_ptr<IModelSource<DownloadModel>> source = nullptr)
    {
        // Without a source of its own, a test gets the real store.
        if (!source)
            source = std::make_shared<StoreModelSource<data::LocalStore5, DownloadModel>>(store_);
        return std::make_shared<DownloadListViewModel>(loggers_, navigation_, std::move(source),
                                                       changes_);
    }
    static std::vector<std::string> Titles(const DownloadListViewModel& vm)
    {
        std::vector<std::string> titles;
        for (const auto& item : vm.Items())
            titles.push_back(Title(item->Model).value_or(""));
        return titles;
    }
    void Save(std::string title)
    {
        Wait(service_->SaveAsync(Download(std::move(title)), {}, true));
    }

    std::shared_ptr<data::DownloadDataService> service_ = NewDownloadService();
    std::shared_ptr<data::LocalStore5> store_ = NewDownloadStore();
    // Wraps the very service that Save writes through, so a save reaches the view model as a
    // change.
    std::shared_ptr<IRecordService> changes_ =
        std::make_shared<DataRecordService<data::DownloadDataService>>(service_);
};

TEST_F(BaseKindViewModelDTest, LoadBuildsOneItemPerModelAndLeavesOutTheSkippedOnes)
{
    Save("first");
    Save("skip");
    Save("second");
    auto vm = NewViewModel();
    PropertyCounter hasItems(*vm, "HasItems");
    EXPECT_FALSE(vm->HasItems());

    Wait(vm->LoadAsync());

    EXPECT_EQ(Titles(*vm), (std::vector<std::string>{"first", "second"}));
    // Three models were offered and two became items; the skipped one is counted but leaves no gap
    // or null in the list.
    EXPECT_EQ(vm->Created, 3);
    EXPECT_TRUE(vm->HasItems());
    // The load announces HasItems once as a whole, not once per item.
    EXPECT_EQ(hasItems.Count(), 1);
}

TEST_F(BaseKindViewModelDTest, AnEmptySourceStillAnnouncesHasItems)
{
    auto vm = NewViewModel();
    PropertyCounter hasItems(*vm, "HasItems");
    Wait(vm->LoadAsync());
    EXPECT_FALSE(vm->HasItems());
    EXPECT_EQ(hasItems.Count(), 1);
}

TEST_F(BaseKindViewModelDTest, AStoreChangeRebuildsTheListWithoutDuplicates)
{
    Save("first");
    auto vm = NewViewModel();
    vm->ViewCreated();
    vm->ViewCreated(); // a second attachment must not double the reloads
    vm->ViewAppearing();
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 1; }));

    Save("second");
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 2; }));
    EXPECT_EQ(Titles(*vm), (std::vector<std::string>{"first", "second"}));
    // One item from the first load and two from the reload make three. A doubled handler could
    // start another rebuild and raise this to five.
    EXPECT_EQ(vm->Created, 3);
}

TEST_F(BaseKindViewModelDTest, OnlyTheLatestOfTwoOverlappingLoadsPublishes)
{
    auto source = std::make_shared<ScriptedSource>();
    auto vm = NewViewModel(source);
    vm->StartLoading();
    vm->OnRecordsChanged();
    // Both loads must have asked before any answer is given; slot 0 then belongs to the older load
    // and slot 1 to the newer.
    ASSERT_TRUE(RunMainUntil([&] { return source->Asked == 2; }));

    // The newer load answers first, the older one after it.
    DownloadModel newer = Download("newer");
    source->Answers[1].Complete({newer});
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 1; }));
    source->Answers[0].Complete({Download("older-a"), Download("older-b")});
    // One item from the newer load plus two from the older. Waiting for three proves that the
    // older load went on to build its items, so their absence below means they were discarded.
    ASSERT_TRUE(RunMainUntil([&] { return vm->Created == 3; }));

    EXPECT_EQ(Titles(*vm), (std::vector<std::string>{"newer"}));
}

TEST_F(BaseKindViewModelDTest, AfterTheViewIsDestroyedAChangeReloadsNothing)
{
    Save("first");
    auto vm = NewViewModel();
    vm->ViewCreated();
    vm->ViewAppearing();
    ASSERT_TRUE(RunMainUntil([&] { return vm->Items().Count() == 1; }));
    vm->ViewDestroy(mvvm::ViewFinishing::Yes);
    EXPECT_FALSE(vm->IsChangeHandlerAttached());

    Save("second");
    testing::RunMainUntilIdle();
    // Only the item of the first load was ever created, so the save after the destroy started no
    // rebuild.
    EXPECT_EQ(vm->Created, 1);
    EXPECT_EQ(Titles(*vm), (std::vector<std::string>{"first"}));
}

TEST_F(BaseKindViewModelDTest, AFailingSourceLeavesTheListEmpty)
{
    auto source = std::make_shared<ScriptedSource>();
    // With no slots left, the first fetch throws from at(0).
    source->Answers.clear();
    auto vm = NewViewModel(source);
    // The source's exception reaches whoever awaits LoadAsync and is not swallowed on the way.
    EXPECT_THROW(Wait(vm->LoadAsync()), std::out_of_range);
    EXPECT_TRUE(vm->Items().Empty());
}

} // namespace
} // namespace tavlo::viewmodels
