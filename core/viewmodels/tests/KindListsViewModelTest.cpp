#include "EntryListsTestFixture.h"

#include "core/models/ServiceRecords.h"
#include "core/viewmodels/lists/KindListsViewModel.h"

namespace tavlo::viewmodels {
namespace {

using testing::EntryListsTest;
using testing::KindOneScreen;

class KindListsViewModelTest : public EntryListsTest {
protected:
    std::shared_ptr<KindListsViewModel> Open()
    {
        auto vm = std::make_shared<KindListsViewModel>(loggers_, navigation_, models_, opener_,
                                                       entryStore_, texts_, *provider_, kinds_);
        Wait(vm->InitializeAsync());
        return vm;
    }
};

TEST_F(KindListsViewModelTest, SortsTheModelsByKindInSourceOrder)
{
    models_->Models = {Model(0, "live-a"),   Model(1, "film-a"), Model(std::nullopt, "none"),
                       Model(2, "series-a"), Model(3, "three"),  Model(0, "live-b")};
    auto vm = Open();
    ASSERT_EQ(vm->Items().Count(), 1u);
    const auto& lists = *vm->Items()[0];
    EXPECT_EQ(Names(lists.KindZeroList()), (std::vector<std::string>{"live-a", "live-b"}));
    EXPECT_EQ(Names(lists.KindOneList()), (std::vector<std::string>{"film-a"}));
    EXPECT_EQ(Names(lists.KindTwoList()), (std::vector<std::string>{"series-a"}));
}

TEST_F(KindListsViewModelTest, AnEmptySourceGivesThreeEmptyLists)
{
    auto vm = Open();
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_TRUE(vm->Items()[0]->KindZeroList().empty());
    EXPECT_TRUE(vm->Items()[0]->KindOneList().empty());
    EXPECT_TRUE(vm->Items()[0]->KindTwoList().empty());
}

TEST_F(KindListsViewModelTest, OverlappingReloadsLeaveOneSetOfLists)
{
    models_->Models = {Model(0, "live-a")};
    auto vm = Open();
    std::vector<async::Task<void>> loads;
    loads.push_back(vm->LoadAsync());
    loads.push_back(vm->LoadAsync());
    Wait(async::WhenAll(std::move(loads)));
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_EQ(vm->Items()[0]->KindZeroList().size(), 1u);

    models_->Models.push_back(Model(1, "film-a"));
    entryStore_->RaiseChanged();
    for (int turn = 0;
         turn < 200 && vm->Items().Count() == 1 && vm->Items()[0]->KindOneList().empty(); ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(2));
    for (int turn = 0; turn < 200 && vm->Items().Count() != 1; ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(2));
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_EQ(vm->Items()[0]->KindOneList().size(), 1u);
    vm->DetachChangeHandler();
    EXPECT_EQ(entryStore_->Subscribers(), 0u);
}

TEST_F(KindListsViewModelTest, OpensALiveChannelUnderANewTopLevelEntry)
{
    models_->Models = {Model(0, "live-a")};
    auto vm = Open();
    auto channel = vm->Items()[0]->KindZeroList()[0];
    models::ServiceRecordM linked;
    linked.OwnerId = base::Guid::NewSequential();
    channel->SetLinkedRecord(std::any(linked));
    Wait(vm->OpenItemAsync(channel, {}));
    Wait(vm->OpenItemAsync(channel, {}));
    ASSERT_EQ(opener_->Requests.size(), 2u);
    const auto first = std::any_cast<models::ServiceRecordM>(opener_->Requests[0].Parameter);
    EXPECT_EQ(first.Integer, -1);
    EXPECT_EQ(first.OptionalInteger, 0);
    EXPECT_EQ(first.Text2, Text("SpecialEntryTitle"));
    EXPECT_EQ(first.OwnerId, linked.OwnerId);
    EXPECT_EQ(opener_->Requests[0].Address, "http://127.0.0.1:9/live-a");
    EXPECT_EQ(opener_->Requests[0].Model->Id, channel->Model()->Id);
}

TEST_F(KindListsViewModelTest, AChannelWhoseLinkedRecordHasNotLoadedOpensWithoutParent)
{
    models_->Models = {Model(0, "live-a")};
    auto vm = Open();
    auto channel = vm->Items()[0]->KindZeroList()[0];
    Wait(vm->OpenItemAsync(channel, {}));
    ASSERT_EQ(opener_->Requests.size(), 1u);
    const auto placeholder = std::any_cast<models::ServiceRecordM>(opener_->Requests[0].Parameter);
    EXPECT_FALSE(placeholder.OwnerId);
}

TEST_F(KindListsViewModelTest, OpensTheOtherKindsOnTheirScreens)
{
    models_->Models = {Model(1, "film-a")};
    auto vm = Open();
    const auto film = vm->Items()[0]->KindOneList()[0];
    Wait(vm->ItemSelectedCommand()->ExecuteTypedAsync(film));
    auto screen = presenter_->LastShown<KindOneScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Item, film);
    Wait(vm->OpenItemAsync(nullptr, {}));
    EXPECT_EQ(presenter_->ShowRequests().size(), 1u);
    EXPECT_TRUE(opener_->Requests.empty());
}

} // namespace
} // namespace tavlo::viewmodels
