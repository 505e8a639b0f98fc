/*
 * Tests the shared list view model through a small subclass that answers loads and searches from
 * memory. Each test builds the view model over fakes for the gate, the actions, the membership,
 * the status and the dialogs, drives it, and then compares the shown titles or the calls the fakes
 * kept. A load can be held open by queueing a pending answer before it starts, which is how
 * overlapping requests are staged. The explicit instantiation at the end compiles the template for
 * the content item type too, apart from any test.
 */
#include "ListFakes.h"
#include "ViewModelTestFixture.h"

#include "core/models/OwnerRecordFields.h"
#include "core/viewmodels/items/ContentItemViewModel.h"
#include "core/viewmodels/lists/BaseKindViewModelF.h"

namespace tavlo::viewmodels {
namespace {

using models::ServiceRecordM;
using testing::PendingAnswer;
using testing::RunMainUntil;
using DialogKind = mvvm::RecordingDialogService::Kind;

// Has no base class: the list template needs only this getter and setter from its item type here.
// The model is null until SetModel has run, and Titles dereferences it without a check, so an item
// must have its model before its title is read.
class GroupItem {
public:
    const std::shared_ptr<ServiceRecordM>& Model() const { return model_; }
    void SetModel(std::shared_ptr<ServiceRecordM> model) { model_ = std::move(model); }

private:
    std::shared_ptr<ServiceRecordM> model_;
};

ServiceRecordM Group(std::string key, std::string title)
{
    ServiceRecordM record;
    Key(record) = std::move(key);
    Title(record) = std::move(title);
    return record;
}

class FixedStatus : public app::IStatusSource {
public:
    // At 1 the options sheet can be shown. A test that sets another value does so before it asks
    // for the options.
    std::int32_t Value = 1;
    std::int32_t Status() const override { return Value; }
};

// Answers loads from `Models` (or from a pending answer when one is queued) and searches by
// title prefix; records what it was asked.
class GroupListViewModel : public BaseKindViewModelF<GroupItem> {
public:
    using BaseKindViewModelF::BaseKindViewModelF;
    std::vector<ServiceRecordM> Models;
    // Loads take answers from the front, one each; once the queue is empty they return Models at
    // once. The test keeps its own pointer to an answer and decides when the waiting load resumes.
    std::deque<std::shared_ptr<PendingAnswer<std::vector<ServiceRecordM>>>> Pending;
    std::vector<std::optional<base::Guid>> LoadParents;
    std::vector<std::shared_ptr<GroupItem>> Opened;

protected:
    async::Task<void> OpenItemAsync(ItemPtr item) override
    {
        Opened.push_back(std::move(item));
        co_return;
    }
    // Ignores the parent and compares case-sensitively, so "Al" finds "Alpha" but "al" would not.
    // A record without a title never matches.
    async::Task<std::vector<ServiceRecordM>> SearchModelsAsync(std::string text,
                                                               std::optional<base::Guid>) override
    {
        std::vector<ServiceRecordM> found;
        for (const auto& model : Models)
            if (Title(model) && Title(model)->starts_with(text))
                found.push_back(model);
        co_return found;
    }
    async::Task<std::vector<ServiceRecordM>>
    LoadModelsAsync(std::optional<base::Guid> parentId) override
    {
        // Noted before any suspension, so a test can tell that a load has begun while its answer
        // is still outstanding.
        LoadParents.push_back(parentId);
        if (!Pending.empty()) {
            auto answer = Pending.front();
            // Removed before the wait, so another load started meanwhile cannot take the same
            // answer. The local pointer keeps the answer alive while this coroutine is suspended.
            Pending.pop_front();
            auto models = co_await answer->WaitAsync();
            co_return models;
        }
        co_return Models;
    }
    ItemPtr CreateItem() override { return std::make_shared<GroupItem>(); }
};

class BaseKindViewModelFTest : public testing::ViewModelTest {
protected:
    // Sets the models and the parent but does not initialize, which leaves the test room to
    // subscribe, queue answers or prepare again before the first load.
    std::shared_ptr<GroupListViewModel> NewViewModel(std::vector<ServiceRecordM> models = {})
    {
        auto vm = std::make_shared<GroupListViewModel>(texts_, loggers_, navigation_, gate_,
                                                       actions_, membership_, status_, dialogs_);
        vm->Models = std::move(models);
        vm->Prepare(ScreenParameter{parent_});
        return vm;
    }
    // Gives the titles in display order, with a missing title as an empty string, so one
    // comparison checks content, order and count together.
    static std::vector<std::string> Titles(const GroupListViewModel& vm)
    {
        std::vector<std::string> titles;
        for (const auto& item : vm.Items())
            titles.push_back(Title(*item->Model()).value_or(""));
        return titles;
    }

    base::Guid parent_ = base::Guid::Parse("0190a0b0-0000-7000-8000-0000000000bb");
    std::shared_ptr<testing::ScriptedGate> gate_ = std::make_shared<testing::ScriptedGate>();
    std::shared_ptr<testing::RecordingActions> actions_ =
        std::make_shared<testing::RecordingActions>();
    std::shared_ptr<testing::FixedMembership> membership_ =
        std::make_shared<testing::FixedMembership>();
    std::shared_ptr<FixedStatus> status_ = std::make_shared<FixedStatus>();
};

// The first load shows the models alone: neither the empty nor the filled run has the "All" entry
// that a later reload puts on top.
TEST_F(BaseKindViewModelFTest, InitializationLoadsUnderTheParentAndRaisesLoadedOnce)
{
    for (const bool withModels : {false, true}) {
        SCOPED_TRACE(withModels);
        auto vm = NewViewModel(withModels ? std::vector{Group("a", "Alpha"), Group("b", "Beta")}
                                          : std::vector<ServiceRecordM>{});
        int loaded = 0;
        // Subscribed before initialization, since an event raised during it would otherwise go
        // uncounted.
        auto counting = vm->Loaded.Subscribe([&](const void*) { ++loaded; });
        Wait(vm->InitializeAsync());
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(vm->LoadParents, std::vector<std::optional<base::Guid>>{parent_});
        EXPECT_EQ(Titles(*vm), withModels ? (std::vector<std::string>{"Alpha", "Beta"})
                                          : std::vector<std::string>{});
    }
}

TEST_F(BaseKindViewModelFTest, AnAbsentParameterLoadsTheTopLevel)
{
    auto vm = NewViewModel();
    // Replaces the parent that NewViewModel prepared, so the load is asked with no parent at all.
    vm->Prepare(std::nullopt);
    Wait(vm->ReloadAsync());
    EXPECT_EQ(vm->LoadParents, std::vector<std::optional<base::Guid>>{std::nullopt});
    // No models were given, so the one item left is the special entry added by the reload, and it
    // has no parent either.
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_FALSE(ParentId(*vm->Items()[0]->Model()));
}

TEST_F(BaseKindViewModelFTest, ReloadAfterASearchShowsTheListWithOneSpecialEntryOnTop)
{
    auto vm = NewViewModel({Group("a", "Alpha"), Group("b", "Beta")});
    Wait(vm->InitializeAsync());
    // The search replaces the shown items: of "Alpha" and "Beta" only the second starts with "Be".
    Wait(vm->SearchAsync("Be"));
    EXPECT_TRUE(vm->IsShowingSearchResults());
    EXPECT_EQ(Titles(*vm), std::vector<std::string>{"Beta"});

    Wait(vm->ReloadAsync());
    EXPECT_FALSE(vm->IsShowingSearchResults());
    // The reload both leaves search mode and adds "All" in front, giving three items for two
    // models.
    EXPECT_EQ(Titles(*vm), (std::vector<std::string>{"All", "Alpha", "Beta"}));
    const auto& special = *vm->Items()[0]->Model();
    // These values set the special entry apart from loaded records, while its parent is the
    // prepared one, as for the rest of the list.
    EXPECT_EQ(SpecialNumber(special), -1);
    EXPECT_EQ(Marker(special), 0);
    EXPECT_EQ(ParentId(special), parent_);
}

TEST_F(BaseKindViewModelFTest, RefreshingSpecialEntriesKeepsExactlyOneAndLeavesSearchResultsAlone)
{
    auto vm = NewViewModel({Group("a", "Alpha")});
    Wait(vm->InitializeAsync());
    // The list has no special entry after initialization, so the first call adds it and the second
    // must replace or keep it rather than add another.
    vm->RefreshSpecialEntries();
    vm->RefreshSpecialEntries();
    EXPECT_EQ(Titles(*vm), (std::vector<std::string>{"All", "Alpha"}));

    Wait(vm->SearchAsync("Al"));
    // In search mode the same call must not put "All" among the matches.
    vm->RefreshSpecialEntries();
    EXPECT_EQ(Titles(*vm), std::vector<std::string>{"Alpha"});
}

TEST_F(BaseKindViewModelFTest, ALoadOvertakenByASearchPublishesNothing)
{
    auto vm = NewViewModel({Group("a", "Alpha"), Group("b", "Beta")});
    auto pending = std::make_shared<PendingAnswer<std::vector<ServiceRecordM>>>();
    // One queued answer makes the next load suspend. The search does not touch this queue, so it
    // can finish while the load still waits.
    vm->Pending = {pending};
    // Started without waiting, because the load cannot finish until the test completes its answer
    // further down.
    async::FireAndForget(vm->LoadAsync());
    // Makes sure the load is really under way before the search starts; otherwise the search might
    // come first and nothing would be overtaken.
    ASSERT_TRUE(RunMainUntil([&] { return vm->LoadParents.size() == 1; }));
    Wait(vm->SearchAsync("Al"));
    pending->Complete({Group("x", "Stale")});
    // Lets the resumed load run to its end before the check. Without this the titles could be
    // compared before the stale result had its chance to appear.
    testing::RunMainUntilIdle();
    EXPECT_EQ(Titles(*vm), std::vector<std::string>{"Alpha"});
}

TEST_F(BaseKindViewModelFTest, TheOptionsSheetOffersTheActionThatSuitsTheKey)
{
    struct Case {
        bool member;
        const char* option;
        std::size_t firstActions, secondActions;
    };
    // A member is offered removal, which ends in the second action; a non-member is offered
    // adding, which ends in the first. The two counts show that the other action stayed untouched.
    const Case cases[] = {{true, "Remove from list", 0, 1}, {false, "Add to list", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        *actions_ = {};
        // The fakes outlive each round, so a sheet left from the first case would make the count
        // of sheets two in the second.
        dialogs_->Clear();
        membership_->Answer = c.member;
        auto vm = NewViewModel({Group("key-a", "Alpha")});
        Wait(vm->InitializeAsync());
        // The answer must be scripted before the command runs, since the sheet is shown while it
        // executes.
        dialogs_->ScriptSheetChoice(c.option);
        Wait(vm->ItemOptionsCommand()->ExecuteAsync(vm->Items()[0]));
        // Waits for one action of either kind, so a wrong choice fails in the counts below with a
        // clear message instead of timing out here.
        ASSERT_TRUE(RunMainUntil(
            [&] { return actions_->FirstKeys.size() + actions_->SecondKeys.size() == 1; }));

        const auto sheets = dialogs_->CallsOf(DialogKind::OptionsSheet);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].Texts, (std::vector<std::string>{c.option, "Cancel"}));
        EXPECT_EQ(membership_->Asked.back(), "key-a");
        EXPECT_EQ(actions_->FirstKeys.size(), c.firstActions);
        EXPECT_EQ(actions_->SecondKeys.size(), c.secondActions);
    }
}

TEST_F(BaseKindViewModelFTest, NoOptionsWhileTheStatusIsNotReady)
{
    status_->Value = 2;
    auto vm = NewViewModel();
    // Asking directly, without the command, shows that the check belongs to the method. The empty
    // Asked list means the membership was not even looked up, beyond no sheet being shown.
    Wait(vm->ShowItemOptionsAsync(nullptr, {}));
    EXPECT_TRUE(dialogs_->Calls().empty());
    EXPECT_TRUE(membership_->Asked.empty());
}

TEST_F(BaseKindViewModelFTest, GuardedActionsRunOnlyWhenTheGateSaysYes)
{
    auto vm = NewViewModel();
    gate_->First = false;
    gate_->Second = false;
    Wait(vm->RunFirstActionAsync("k"));
    Wait(vm->RunSecondActionAsync("k"));
    EXPECT_TRUE(actions_->FirstKeys.empty());
    EXPECT_TRUE(actions_->SecondKeys.empty());
    const auto alerts = dialogs_->CallsOf(DialogKind::Alert);
    // Two actions were refused but one alert appears, so one of the two refusals stays silent.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, "Not available now");

    // The same view model now runs both actions, so the gate is asked on every run and its answer
    // is not kept. Different keys prove that the refused "k" was dropped and not run later.
    gate_->First = true;
    gate_->Second = true;
    Wait(vm->RunFirstActionAsync("k1"));
    Wait(vm->RunSecondActionAsync("k2"));
    EXPECT_EQ(actions_->FirstKeys, std::vector<std::string>{"k1"});
    EXPECT_EQ(actions_->SecondKeys, std::vector<std::string>{"k2"});
}

TEST_F(BaseKindViewModelFTest, SelectingAnItemOpensItThroughTheSubclass)
{
    auto vm = NewViewModel({Group("a", "Alpha")});
    Wait(vm->InitializeAsync());
    Wait(vm->ItemSelectedCommand()->ExecuteAsync(vm->Items()[0]));
    ASSERT_EQ(vm->Opened.size(), 1u);
    // Compares pointers, so the subclass must receive the very item from the list and not a copy
    // with equal content.
    EXPECT_EQ(vm->Opened[0], vm->Items()[0]);
}

} // namespace
} // namespace tavlo::viewmodels

// The screens list the content items of the three kinds.
template class tavlo::viewmodels::BaseKindViewModelF<tavlo::viewmodels::ContentItemViewModel>;
