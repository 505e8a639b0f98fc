/*
 * Checks that stored entries become one set of lists split by kind, and that opening, removing and
 * change reloads reach the right collaborators. A test seeds entries_ first, because the lists are
 * filled by a load, then awaits the view model and reads what the fakes recorded: opener_ and
 * presenter_ for opening, dialogs_ and entryStore_ for removal. The async calls run on the test's
 * main thread, so they are either awaited with Wait or given time by pumping the main loop.
 */
#include "EntryListsTestFixture.h"

#include "core/models/ServiceRecords.h"
#include "core/viewmodels/lists/BaseEntryListsViewModel.h"

namespace tavlo::viewmodels {
namespace {

using testing::EntryListsTest;
using testing::KindOneItem;
using testing::KindOneScreen;
using testing::KindTwoItem;
using testing::KindTwoScreen;
using Dialog = mvvm::RecordingDialogService::Kind;

class BaseEntryListsViewModelTest : public EntryListsTest {
protected:
    std::shared_ptr<BaseEntryListsViewModel> MakeViewModel()
    {
        // The same entries_ object fills two dependencies, so record requests and entry lookups
        // are both recorded on one fake.
        return std::make_shared<BaseEntryListsViewModel>(loggers_, navigation_, entries_, entries_,
                                                         opener_, entryStore_, dialogs_, texts_,
                                                         *provider_, kinds_);
    }
    std::shared_ptr<BaseEntryListsViewModel> Open()
    {
        auto vm = MakeViewModel();
        // Waiting here means the lists are filled when Open returns, so callers can index Items()
        // at once.
        Wait(vm->InitializeAsync());
        return vm;
    }
};

TEST_F(BaseEntryListsViewModelTest, SortsTheNamedItemsByKindNewestEntryFirst)
{
    entries_->AddModel(Model(0, "live-a"));
    entries_->AddModel(Model(1, "film-a"));
    entries_->AddModel(Model(2, "series-a"));
    entries_->AddModel(Model(0, "live-b"));
    entries_->AddModel(Model(3, "kind-three"));
    entries_->AddModel(Model(std::nullopt, "no-kind"));
    auto vm = Open();

    ASSERT_EQ(vm->Items().Count(), 1u);
    const auto& lists = *vm->Items()[0];
    // live-b was added after live-a and comes first, so the order is the reverse of adding. The
    // items of kind 3 and of no kind appear in none of the three lists checked here.
    EXPECT_EQ(Names(lists.KindZeroList()), (std::vector<std::string>{"live-b", "live-a"}));
    EXPECT_EQ(Names(lists.KindOneList()), (std::vector<std::string>{"film-a"}));
    EXPECT_EQ(Names(lists.KindTwoList()), (std::vector<std::string>{"series-a"}));
    // typeid on the dereferenced pointer gives the runtime type, so this pins the class created
    // for each kind and not just the declared element type.
    EXPECT_EQ(typeid(*lists.KindOneList()[0]), typeid(KindOneItem));
    EXPECT_EQ(typeid(*lists.KindTwoList()[0]), typeid(KindTwoItem));
}

TEST_F(BaseEntryListsViewModelTest, SkipsEntriesThatNameNoPlaylistItem)
{
    const auto id = base::Guid::NewSequential();
    entries_->AddEntry(models::CompositeReference::CreateIdentifierReference("SectionModel", id));
    entries_->AddEntry(models::CompositeReference::CreateTextReference("ChannelModel", "x"));
    entries_->AddEntry("not a reference");
    entries_->AddEntry(std::nullopt);
    // A reference to an item that is gone.
    entries_->AddEntry(models::CompositeReference::CreateIdentifierReference("ChannelModel", id));
    auto vm = Open();
    // Five entries lead to a single request for id. The text key, the plain text and the null
    // never reach the record lookup, and the record that is gone yields no item, yet one set of
    // lists is still published.
    EXPECT_EQ(entries_->RecordRequests, (std::vector<base::Guid>{id}));
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_TRUE(vm->Items()[0]->KindZeroList().empty());
}

TEST_F(BaseEntryListsViewModelTest, ReloadsOnChangeUntilDetached)
{
    entries_->AddModel(Model(0, "live-a"));
    auto vm = Open();
    entries_->AddModel(Model(0, "live-b"));
    // The new model has to be in entries_ before the change is raised, because the reload reads it
    // from there.
    entryStore_->RaiseChanged();
    Wait(vm->LoadAsync()); // the posted reload and this one overlap; one set of lists remains
    // Twenty turns with a limit of 2 ms each give the posted reload time to finish. Checking the
    // count straight away could miss a second set that arrives late.
    for (int turn = 0; turn < 20; ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(2));
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_EQ(vm->Items()[0]->KindZeroList().size(), 2u);

    vm->DetachChangeHandler();
    EXPECT_EQ(entryStore_->Subscribers(), 0u);
}

TEST_F(BaseEntryListsViewModelTest, OverlappingLoadsLeaveOneSetOfLists)
{
    entries_->AddModel(Model(0, "live-a"));
    entries_->AddModel(Model(1, "film-a"));
    // MakeViewModel rather than Open, so that no load has finished before the three overlapping
    // ones start.
    auto vm = MakeViewModel();
    std::vector<async::Task<void>> loads;
    loads.push_back(vm->LoadAsync());
    loads.push_back(vm->LoadAsync());
    loads.push_back(vm->LoadAsync());
    Wait(async::WhenAll(std::move(loads)));
    // If each load appended its result there would be three sets, or repeated items within one
    // set; the counts below exclude both.
    ASSERT_EQ(vm->Items().Count(), 1u);
    EXPECT_EQ(vm->Items()[0]->KindZeroList().size(), 1u);
    EXPECT_EQ(vm->Items()[0]->KindOneList().size(), 1u);
}

TEST_F(BaseEntryListsViewModelTest, OpensALiveChannelWithItsLinkedRecord)
{
    entries_->AddModel(Model(0, "live-a"));
    auto vm = Open();
    auto channel = vm->Items()[0]->KindZeroList()[0];
    models::ServiceRecordM linked;
    linked.OwnerId = base::Guid::NewSequential();
    channel->SetLinkedRecord(std::any(linked));
    Wait(vm->ItemSelectedCommand()->ExecuteTypedAsync(channel));
    ASSERT_EQ(opener_->Requests.size(), 1u);
    const auto& request = opener_->Requests[0];
    // The linked record travels as std::any and must arrive with its own type: any_cast throws
    // std::bad_any_cast when the stored type differs.
    EXPECT_EQ(std::any_cast<models::ServiceRecordM>(request.Parameter).OwnerId, linked.OwnerId);
    ASSERT_TRUE(request.Model);
    EXPECT_EQ(request.Model->Id, channel->Model()->Id);
    // The linked record was given only an OwnerId, so the address has to come from the channel's
    // own model.
    EXPECT_EQ(request.Address, "http://127.0.0.1:9/live-a");
}

TEST_F(BaseEntryListsViewModelTest, OpensTheOtherKindsOnTheirScreens)
{
    entries_->AddModel(Model(1, "film-a"));
    entries_->AddModel(Model(2, "series-a"));
    auto vm = Open();
    const auto film = vm->Items()[0]->KindOneList()[0];
    const auto series = vm->Items()[0]->KindTwoList()[0];
    Wait(vm->OpenItemAsync(film, {}));
    Wait(vm->OpenItemAsync(series, {}));
    auto filmScreen = presenter_->LastShown<KindOneScreen>();
    auto seriesScreen = presenter_->LastShown<KindTwoScreen>();
    ASSERT_TRUE(filmScreen);
    ASSERT_TRUE(seriesScreen);
    EXPECT_EQ(filmScreen->Item, film);
    EXPECT_EQ(seriesScreen->Item, series);

    // Nothing, or an item of another type, opens nothing.
    Wait(vm->OpenItemAsync(nullptr, {}));
    Wait(vm->OpenItemAsync(std::make_shared<BaseEntityItemViewModel>(), {}));
    // Still the film and the series request from above. Those two kinds go to the presenter and
    // never to opener_, which stays empty.
    EXPECT_EQ(presenter_->ShowRequests().size(), 2u);
    EXPECT_TRUE(opener_->Requests.empty());
}

TEST_F(BaseEntryListsViewModelTest, OffersRemovalAndRemovesTheEntryAfterConfirmation)
{
    entries_->AddModel(Model(1, "film-a"));
    auto vm = Open();
    const auto film = vm->Items()[0]->KindOneList()[0];

    // Both answers are queued before the command runs, since the dialogs are asked while it is
    // running.
    dialogs_->ScriptSheetChoice(Text("RemoveOption"));
    dialogs_->ScriptConfirm(true);
    vm->ItemOptionsCommand()->Execute(film);
    // Nothing pumps the main loop between Execute and this read, so the sheet must be requested
    // before Execute returns.
    const auto sheets = dialogs_->CallsOf(Dialog::OptionsSheet);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Texts,
              (std::vector<std::string>{Text("RemoveOption"), Text("OptionsCancel")}));
    // Execute gives back no task to wait for, so the loop pumps until the removal is recorded. It
    // ends after 50 turns at the latest, which turns a missing removal into a failed assertion
    // instead of a hang.
    for (int turn = 0; turn < 50 && entryStore_->Removed.empty(); ++turn)
        async::MainThread::Instance().RunOneFor(std::chrono::milliseconds(2));
    const auto confirms = dialogs_->CallsOf(Dialog::Confirm);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].Message, Text("RemoveConfirmationMessage"));
    EXPECT_EQ(confirms[0].Title, Text("RemoveConfirmationTitle"));
    ASSERT_EQ(entryStore_->Removed.size(), 1u);
    EXPECT_EQ(entryStore_->Flags, (std::vector<bool>{false}));
}

TEST_F(BaseEntryListsViewModelTest, ADeclinedOrUnmatchedRemovalRemovesNothing)
{
    entries_->AddModel(Model(1, "film-a"));
    auto vm = Open();
    const auto film = vm->Items()[0]->KindOneList()[0];
    Wait(vm->RemoveItemAsync(film, {})); // unscripted: declined
    // The question comes before the search: a declined removal does not even look for the entry.
    EXPECT_EQ(entries_->FindCalls, 0);

    auto stranger = std::make_shared<KindOneItem>();
    // This model was never added to entries_, so the confirmed removal searches once, finds no
    // entry and stops there.
    stranger->SetModel(std::make_shared<models::ChannelModel>(Model(1, "stranger")));
    dialogs_->ScriptConfirm(true);
    Wait(vm->RemoveItemAsync(stranger, {}));
    EXPECT_EQ(entries_->FindCalls, 1);
    EXPECT_TRUE(entryStore_->Removed.empty());
}

} // namespace
} // namespace tavlo::viewmodels
