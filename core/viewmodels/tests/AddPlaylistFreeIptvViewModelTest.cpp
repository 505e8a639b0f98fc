/*
 * Drives the form that adds a playlist from a free list, with a fake list service behind it and
 * either the real form store or a failing one. Each test opens the form through navigation for a
 * result and then picks, saves or closes on the main loop. What the form did is read from the
 * recorded dialogs, the requests for addresses and the outcome, which stays empty while the form
 * is open. The offer must be set before the form opens, since it is loaded during initialisation.
 */
#include "ScreenTestSupport.h"

#include "core/app/tests/CoordinatorFixture.h"
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "core/viewmodels/screens/FreePlaylistPickerViewModel.h"
#include "core/viewmodels/stores/PlaylistFormStore.h"
#include "platform/async/FireAndForget.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace tavlo::viewmodels {
namespace {

using namespace testing;
using DialogKind = mvvm::RecordingDialogService::Kind;
using Record = models::ServiceRecordK;
using Outcome = std::optional<std::optional<Record>>;
using Entries = std::vector<FreePlaylistEntry>;
namespace keys = form_text;

FreePlaylistEntry Entry(std::string key, std::string name)
{
    return FreePlaylistEntry{std::move(key), std::move(name), std::nullopt};
}

// The offer of the REST service: a fixed list, and addresses by entry name.
class FakeFreeList : public IFreeListService {
public:
    models::OperationResult<Entries> Offer;
    std::map<std::string, std::string> Addresses;
    // The requests in order, with an empty one for a save without a selected entry, so tests can
    // count how often the form asked.
    std::vector<std::optional<FreePlaylistEntry>> Resolved;

    async::Task<models::OperationResult<Entries>> GetEntriesAsync(async::CancellationToken) override
    {
        co_return Offer;
    }
    async::Task<models::OperationResult<std::string>>
    ResolveAddressAsync(std::optional<FreePlaylistEntry> entry, async::CancellationToken) override
    {
        Resolved.push_back(entry);
        models::OperationResult<std::string> result;
        // No entry and a name missing from Addresses both answer with the error, which is how a
        // test makes resolving fail.
        if (!entry || Addresses.count(entry->Name.value_or("")) == 0)
            result.Error = models::ServiceError{"not_found", "no such free playlist"};
        else
            result.Data = Addresses[*entry->Name];
        co_return result;
    }
};

class FailingFormStore : public IPlaylistFormStore {
public:
    async::Task<Record> SavePlaylistAsync(Record, async::CancellationToken, bool) override
    {
        throw std::runtime_error("playlist store is offline");
        // Unreachable, yet the co_return makes this a coroutine, so the exception comes out when
        // the task is awaited and not at the call.
        co_return Record{};
    }
    async::Task<Record> UpdateAsync(Record, async::CancellationToken) override
    {
        throw std::runtime_error("playlist store is offline");
        co_return Record{};
    }
};

class FreeListFormTest : public app::testing::CoordinatorTest {
protected:
    FreeListFormTest()
    {
        auto store = std::make_shared<PlaylistFormStore>(repository_, coordinator_, feedback_);
        // Transient, so the flag is read at each resolve: a test can still set it after this
        // constructor has run, as long as the form is not yet open.
        screen.services.AddFactory<IPlaylistFormStore>(
            di::Lifetime::Transient,
            [this, store](di::ServiceProvider&) -> std::shared_ptr<IPlaylistFormStore> {
                if (failing)
                    return std::make_shared<FailingFormStore>();
                return store;
            });
        screen.services.AddInstance<IFreeListService>(freeList);
        screen.services
            .AddTransient<AddPlaylistFreeIptvViewModel, AddPlaylistFreeIptvViewModel,
                          IPlaylistFormStore, base::ILoggerFactory, mvvm::NavigationService,
                          mvvm::IDialogService, app::TextService, IFreeListService>();
        screen.services.AddTransient<FreePlaylistPickerViewModel, FreePlaylistPickerViewModel,
                                     base::ILoggerFactory, mvvm::NavigationService>();
        screen.Build();
        freeList->Offer.Data =
            Entries{Entry("fr", "Français"), Entry("en", "English"), Entry("de", "Deutsch")};
    }

    // Opens the form for a result and lets its initialisation finish.
    std::shared_ptr<AddPlaylistFreeIptvViewModel> Open()
    {
        // The lambda captures nothing and takes what it needs as parameters: those are copied into
        // the coroutine frame, while captures would die with the lambda when Open returns, before
        // the form closes.
        auto run = [](std::shared_ptr<mvvm::NavigationService> navigation,
                      std::shared_ptr<Outcome> out) -> async::Task<void> {
            auto result =
                co_await navigation->NavigateForResultAsync<AddPlaylistFreeIptvViewModel>();
            out->emplace(std::move(result));
        };
        // The navigation's task ends when the form closes, so waiting for it here would keep Open
        // from returning.
        async::FireAndForget(run(screen.Resolve<mvvm::NavigationService>(), outcome));
        RunMainUntilIdle();
        auto form = screen.presenter->LastShown<AddPlaylistFreeIptvViewModel>();
        // The entries and the preselection are ready once initialisation completes; without this
        // wait the tests would race with the loading.
        if (form)
            PumpUntil(
                [&] { return form->Initialization() == mvvm::InitializationState::Completed; });
        return form;
    }
    bool Closed()
    {
        return PumpUntil([&] { return outcome->has_value(); });
    }

    std::shared_ptr<FakeFreeList> freeList = std::make_shared<FakeFreeList>();
    ScreenServices screen{{keys::kFormNameMissing, keys::kErrorAlertTitle}};
    bool failing = false;
    // Two levels: the outer optional is empty until the form closes, the inner one is empty when
    // it closed without a playlist. It is shared with the running navigation, which goes on after
    // Open returns.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

struct PreselectCase {
    const char* name;
    Entries offer;
    std::optional<std::string> selectedName;
    std::string key;
    std::string display;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const PreselectCase& c, std::ostream* os)
{
    *os << c.name;
}

class FreeListPreselectTest : public FreeListFormTest,
                              public ::testing::WithParamInterface<PreselectCase> {};

// With the culture en-GB the default key is en. The offer fr, en therefore selects English
// although French comes first; fr, de has no match and falls back to French; an empty offer
// selects nothing and shows the two placeholder texts.
TEST_P(FreeListPreselectTest, PreselectsTheUsersLanguageElseTheFirst)
{
    const auto& c = GetParam();
    freeList->Offer.Data = c.offer;
    screen.texts->SetCulture("en-GB");

    auto form = Open();

    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->DefaultKey(), "en");
    EXPECT_EQ(form->Entries()->Items(), c.offer);
    EXPECT_EQ(form->SelectedEntry() ? form->SelectedEntry()->Name : std::nullopt, c.selectedName);
    EXPECT_EQ(form->SelectionDisplay().Text1, c.key);
    EXPECT_EQ(form->SelectionDisplay().Text2, c.display);
    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::ShowLoading).size(), 1u);
    EXPECT_FALSE(screen.dialogs->IsLoadingShown());
}

INSTANTIATE_TEST_SUITE_P(
    Offers, FreeListPreselectTest,
    ::testing::Values(PreselectCase{"UsersLanguage",
                                    {Entry("fr", "Français"), Entry("en", "English")},
                                    "English",
                                    "en",
                                    "English"},
                      PreselectCase{"FirstWhenNoneMatches",
                                    {Entry("fr", "Français"), Entry("de", "Deutsch")},
                                    "Français",
                                    "fr",
                                    "Français"},
                      PreselectCase{"NothingOffered",
                                    {},
                                    std::nullopt,
                                    AddPlaylistFreeIptvViewModel::kNoKeyText,
                                    AddPlaylistFreeIptvViewModel::kNoNameText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeListFormTest, AnOfferThatFailsIsToldAndLeavesTheListEmpty)
{
    freeList->Offer = {std::nullopt, models::ServiceError{"401", "not signed in"}, 401};

    auto form = Open();

    const auto alerts = screen.dialogs->CallsOf(DialogKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, "not signed in");
    EXPECT_EQ(alerts[0].Title, std::string(keys::kErrorAlertTitle));
    EXPECT_TRUE(form->Entries()->Empty());
    EXPECT_FALSE(form->SelectedEntry().has_value());
}

TEST_F(FreeListFormTest, ThePickerChoosesAndAPickerClosedWithoutChoiceClears)
{
    auto form = Open();
    std::vector<std::string> notified;
    // Subscribed after the form is open, so the preselection made during initialisation is not
    // counted: one notice is for choosing Deutsch, the other for clearing it.
    auto subscription = form->PropertyChanged().Subscribe(
        [&](const std::string& name) { notified.push_back(name); });

    form->PickCommand()->Execute();
    RunMainUntilIdle();
    auto picker = screen.presenter->LastShown<FreePlaylistPickerViewModel>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Items()->Count(), 3u);
    Wait(picker->SelectCommand()->ExecuteAsync(Entry("de", "Deutsch")));
    // The command runs until the picker's result is taken over; checking earlier could see the old
    // selection.
    PumpUntil([&] { return !form->PickCommand()->IsRunning(); });
    EXPECT_EQ(form->SelectionDisplay().Text2, "Deutsch");

    form->PickCommand()->Execute();
    RunMainUntilIdle();
    auto second = screen.presenter->LastShown<FreePlaylistPickerViewModel>();
    ASSERT_NE(second, picker);
    Wait(second->Navigation()->CloseAsync(*second));
    PumpUntil([&] { return !form->PickCommand()->IsRunning(); });

    EXPECT_FALSE(form->SelectedEntry().has_value());
    EXPECT_EQ(notified, (std::vector<std::string>{"SelectionDisplay", "SelectionDisplay"}));
}

TEST_F(FreeListFormTest, ANameOfSpacesIsRefusedBeforeAnythingIsAsked)
{
    auto form = Open();
    // Drops the loading calls recorded while opening, so the counts below belong to the save
    // alone.
    screen.dialogs->Clear();
    form->Form()->SetName("   ");

    Wait(form->SaveAsync({}));

    const auto alerts = screen.dialogs->CallsOf(DialogKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, keys::kFormNameMissing);
    EXPECT_TRUE(screen.dialogs->CallsOf(DialogKind::ShowLoading).empty());
    // The save hides the indicator even when it ends before showing one.
    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::HideLoading).size(), 1u);
    EXPECT_TRUE(freeList->Resolved.empty());
}

TEST_F(FreeListFormTest, AnUnresolvedOrRelativeAddressKeepsTheFormOpenAndIsAskedAgain)
{
    // With nothing offered nothing is selected, so the first save asks with an empty entry and
    // gets the not_found error.
    freeList->Offer.Data = Entries{};
    auto form = Open();
    form->Form()->SetName("Free");

    Wait(form->SaveAsync({}));
    ASSERT_EQ(freeList->Resolved.size(), 1u);
    EXPECT_FALSE(freeList->Resolved[0].has_value());
    ASSERT_EQ(screen.dialogs->CallsOf(DialogKind::AlertAsync).size(), 1u);
    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::AlertAsync)[0].Message, "no such free playlist");

    // The address now resolves but is relative, which is refused as well; the save is then
    // repeated to show that the earlier answer is not reused.
    freeList->Addresses["English"] = "lists/en.m3u";
    form->SetSelectedEntry(Entry("en", "English"));
    Wait(form->SaveAsync({}));
    Wait(form->SaveAsync({}));

    // One request and one alert for each of the three saves: the empty entry, then the relative
    // address twice.
    EXPECT_EQ(freeList->Resolved.size(), 3u);
    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::AlertAsync).size(), 3u);
    EXPECT_FALSE(screen.dialogs->IsLoadingShown());
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RecordsD"), 0);
}

TEST_F(FreeListFormTest, TheChosenPlaylistIsStoredAndReadThroughTheCoordinator)
{
    server_.Set("/free/en.m3u", 200, app::testing::kAttributePlaylist);
    freeList->Addresses["English"] = server_.Address("/free/en.m3u");
    // Nothing is picked, so the save relies on English being preselected. Falling back to the
    // first entry would select Français, which has no address here.
    auto form = Open();
    form->Form()->SetName("Free English");

    Wait(form->SaveCommand()->ExecuteAsync());

    ASSERT_TRUE(Closed());
    ASSERT_TRUE(outcome->value().has_value());
    const Record stored = *outcome->value();
    EXPECT_EQ(stored.Text1, "Free English");
    EXPECT_EQ(stored.Text3, server_.Address("/free/en.m3u"));
    EXPECT_EQ(EntriesOf(stored).size(), 3u);
    EXPECT_FALSE(screen.dialogs->IsLoadingShown());
}

TEST_F(FreeListFormTest, AFailedStoreIsLoggedAndClosesWithoutResult)
{
    // Set before the form opens, because the form gets its store when it is created.
    failing = true;
    freeList->Addresses["English"] = "http://free.example/en.m3u";
    auto form = Open();
    form->Form()->SetName("Free English");

    Wait(form->SaveAsync({}));

    ASSERT_TRUE(Closed());
    // The form did close but hands back no playlist, unlike after a refused address, where it
    // stays open.
    EXPECT_FALSE(outcome->value().has_value());
    EXPECT_TRUE(screen.logs->Contains("playlist store is offline"));
    EXPECT_FALSE(screen.dialogs->IsLoadingShown());
}

} // namespace
} // namespace tavlo::viewmodels
