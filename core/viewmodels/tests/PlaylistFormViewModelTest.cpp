/*
 * Tests the forms that add or edit a playlist by address, Xtream account or code. Each form is
 * opened through the navigation service for a result, filled by the test and saved; the save goes
 * through the form store to the real coordinator and database, which read the playlist from a
 * loopback server. The shared outcome records how a form ended: still open, closed without a
 * record, or closed with one. Dialogs and logs are recorded, so the tests can also check what the
 * user was told and what was logged.
 */
#include "ScreenTestSupport.h"

#include "core/app/CoreConstants.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"
#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/FormTextKeys.h"
#include "core/viewmodels/stores/PlaylistFormStore.h"
#include "platform/async/FireAndForget.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavlo::viewmodels {
namespace {

using namespace testing;
using DialogKind = mvvm::RecordingDialogService::Kind;
using Record = models::ServiceRecordK;
using Outcome = std::optional<std::optional<Record>>;
namespace keys = form_text;

// Refuses every playlist, to see how the forms take a failed store.
class FailingFormStore : public IPlaylistFormStore {
public:
    async::Task<Record> SavePlaylistAsync(Record, async::CancellationToken, bool) override
    {
        throw std::runtime_error("playlist store is offline");
        // Never reached, but it makes the function a coroutine, so the exception is raised when
        // the form awaits the task and not at the call.
        co_return Record{};
    }
    async::Task<Record> UpdateAsync(Record, async::CancellationToken) override
    {
        throw std::runtime_error("playlist store is offline");
        co_return Record{};
    }
};

// The forms over the real coordinator, playlist store and database, reading playlists from a
// loopback server.
class PlaylistFormTest : public app::testing::CoordinatorTest {
protected:
    PlaylistFormTest()
    {
        formStore = std::make_shared<PlaylistFormStore>(repository_, coordinator_, feedback_);
        // The factory reads the failing flag each time a store is resolved. A test must therefore
        // set the flag before it opens the form; a form that already has its store keeps it.
        screen.services.AddFactory<IPlaylistFormStore>(
            di::Lifetime::Transient,
            [this](di::ServiceProvider&) -> std::shared_ptr<IPlaylistFormStore> {
                if (failing)
                    return std::make_shared<FailingFormStore>();
                return formStore;
            });
        // All forms must be registered before Build, since the services are resolved from the
        // built provider.
        Register<AddPlaylistUrlViewModel>();
        Register<AddPlaylistXtreamCodesViewModel>();
        Register<AddPlaylistCodeViewModel>();
        Register<EditPlaylistUrlViewModel>();
        screen.Build();
    }

    // Registers a form under its own type. The types after it are the services it is built from,
    // the same five for each form here.
    template <typename Vm> void Register()
    {
        screen.services
            .AddTransient<Vm, Vm, IPlaylistFormStore, base::ILoggerFactory, mvvm::NavigationService,
                          mvvm::IDialogService, app::TextService>();
    }

    // Opens the form for a result, as the playlist screen does; `outcome` receives it.
    template <typename Vm> std::shared_ptr<Vm> Open()
    {
        // The coroutine outlives this function, so it takes its values as parameters, which are
        // copied into its frame. Captures would be lost together with the lambda object. Holding
        // the shared outcome also lets a test put a new one in the fixture without affecting a
        // form opened earlier.
        auto run = [](std::shared_ptr<mvvm::NavigationService> navigation,
                      std::shared_ptr<Outcome> out) -> async::Task<void> {
            auto result = co_await navigation->NavigateForResultAsync<Vm>();
            // Fills the outer optional even when the result is empty, which is how a form closed
            // without a record differs from one still open.
            out->emplace(std::move(result));
        };
        async::FireAndForget(run(screen.Resolve<mvvm::NavigationService>(), outcome));
        // The navigation was started without being awaited, so the main thread must run before the
        // presenter has a form to return.
        RunMainUntilIdle();
        return screen.presenter->LastShown<Vm>();
    }
    std::shared_ptr<EditPlaylistUrlViewModel> OpenEdit(Record record)
    {
        auto run = [](std::shared_ptr<mvvm::NavigationService> navigation, Record playlist,
                      std::shared_ptr<Outcome> out) -> async::Task<void> {
            // Works like Open, except that the record travels as the navigation parameter and
            // reaches the form before it is shown to the test.
            auto result =
                co_await navigation->NavigateForResultAsync<EditPlaylistUrlViewModel>(playlist);
            out->emplace(std::move(result));
        };
        async::FireAndForget(
            run(screen.Resolve<mvvm::NavigationService>(), std::move(record), outcome));
        RunMainUntilIdle();
        return screen.presenter->LastShown<EditPlaylistUrlViewModel>();
    }

    // Waits for the form to deliver its result and gives false if none comes. Tests that expect an
    // open form read the outcome directly, so they do not sit through this wait.
    bool Closed()
    {
        return PumpUntil([&] { return outcome->has_value(); });
    }
    std::int64_t PlaylistCount() { return Count("SELECT COUNT(*) FROM RecordsD"); }
    // Joins the messages of all recorded dialog calls of whatever kind, one per line. Titles are
    // not included.
    std::string AlertTexts()
    {
        std::string all;
        for (const auto& call : screen.dialogs->Calls())
            all += call.Message + "\n";
        return all;
    }

    // The listed keys serve as their own texts, so the tests compare alert messages and titles
    // with the keys.
    ScreenServices screen{{keys::kFormErrorTitle, keys::kFormRecordMissing, keys::kFormNameMissing,
                           keys::kFormAddressMissing, keys::kFormUserNameMissing,
                           keys::kFormPasswordTooShort, keys::kErrorAlertTitle,
                           keys::kPlaylistSaveFailed}};
    std::shared_ptr<PlaylistFormStore> formStore;
    bool failing = false;
    // The outer optional is empty while the form is open. After closing it holds the form's
    // result, which is empty for a cancelled or failed form and a record for a stored one.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

struct CheckCase {
    const char* name;
    // False passes a null record to both forms; the four values below are then not used.
    bool hasRecord;
    std::optional<std::string> title;
    std::optional<std::string> userName;
    std::optional<std::string> address;
    std::optional<std::string> password;
    const char* urlAlert;  // none: the address form accepts the record
    const char* codeAlert; // none: the code form accepts it
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlaylistFormCheckTest : public PlaylistFormTest,
                              public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PlaylistFormCheckTest, AlertsTheFirstFailedCheckOnly)
{
    const auto& c = GetParam();
    // Stays null for the NoRecord case, which each form must refuse with an alert of its own.
    std::shared_ptr<Record> record;
    if (c.hasRecord) {
        record = std::make_shared<Record>();
        record->Text1 = c.title;
        record->Text2 = c.userName;
        record->Text3 = c.address;
        record->Text6 = c.password;
    }
    auto url = screen.Resolve<AddPlaylistUrlViewModel>();
    auto code = screen.Resolve<AddPlaylistCodeViewModel>();

    EXPECT_EQ(url->Validate(record), c.urlAlert == nullptr);
    EXPECT_EQ(code->Validate(record), c.codeAlert == nullptr);

    // Both forms share one dialog service and the address form is checked first, so its alert
    // comes first. A form that accepts the record adds nothing, and one that refuses it adds
    // exactly one alert.
    std::vector<std::string> expected;
    for (const char* alert : {c.urlAlert, c.codeAlert})
        if (alert != nullptr)
            expected.push_back(alert);
    std::vector<std::string> shown;
    for (const auto& call : screen.dialogs->CallsOf(DialogKind::Alert)) {
        shown.push_back(call.Message);
        EXPECT_EQ(call.Title, std::string(keys::kFormErrorTitle));
    }
    EXPECT_EQ(shown, expected);
}

const std::string kAddress = "http://streams.test/list.m3u";
// Both forms need a record and a name. Beyond that the address form checks only the address, and
// the code form only the user name and the password. A name of two spaces passes because only an
// empty one counts as missing. The password needs five characters, counted as characters and not
// bytes: "äbcö" takes six bytes in UTF-8 but has four letters, so it is refused like "abcd", while
// "abcde" passes.
INSTANTIATE_TEST_SUITE_P(
    Records, PlaylistFormCheckTest,
    ::testing::Values(
        CheckCase{
            "NoRecord", false, {}, {}, {}, {}, keys::kFormRecordMissing, keys::kFormRecordMissing},
        CheckCase{"NoName", true, std::nullopt, "code", kAddress, "secret", keys::kFormNameMissing,
                  keys::kFormNameMissing},
        CheckCase{"EmptyName", true, "", "code", kAddress, "secret", keys::kFormNameMissing,
                  keys::kFormNameMissing},
        CheckCase{"SpacesAreAName", true, "  ", "code", kAddress, "secret", nullptr, nullptr},
        CheckCase{"NoAddress", true, "News", "code", std::nullopt, "secret",
                  keys::kFormAddressMissing, nullptr},
        CheckCase{"NoUserName", true, "News", "", kAddress, "secret", nullptr,
                  keys::kFormUserNameMissing},
        CheckCase{"NoPassword", true, "News", "code", kAddress, std::nullopt, nullptr,
                  keys::kFormPasswordTooShort},
        CheckCase{"FourCharacterPassword", true, "News", "code", kAddress, "abcd", nullptr,
                  keys::kFormPasswordTooShort},
        CheckCase{"FourLettersInSixBytes", true, "News", "code", kAddress, "äbcö", nullptr,
                  keys::kFormPasswordTooShort},
        CheckCase{"FiveCharacterPassword", true, "News", "code", kAddress, "abcde", nullptr,
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaylistFormTest, AnAddressPlaylistIsStoredAndReadThroughTheCoordinator)
{
    server_.Set("/list.m3u", 200, app::testing::kAttributePlaylist);
    auto form = Open<AddPlaylistUrlViewModel>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Form()->Value->Integer, AddPlaylistUrlViewModel::kFormMode);
    form->Form()->SetName("News");
    form->Form()->SetAddress(server_.Address("/list.m3u"));

    Wait(form->SaveCommand()->ExecuteAsync());

    // This must come before the values are read: only a closed form has filled the outer optional,
    // and the next line checks the inner one.
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(outcome->value().has_value());
    const Record stored = *outcome->value();
    ASSERT_TRUE(stored.Id.has_value());
    EXPECT_EQ(stored.Text1, "News");
    EXPECT_EQ(stored.Integer, AddPlaylistUrlViewModel::kFormMode);
    EXPECT_EQ(PlaylistCount(), 1);
    // The entries show that the address was really read from the loopback server and not merely
    // saved.
    EXPECT_EQ(EntriesOf(stored).size(), 3u);
    // The list states, in order, come from the coordinator's handling of this one playlist, so a
    // skipped or repeated step shows as a difference.
    EXPECT_EQ(StatesOf(stored.Id), (std::vector<int>{5, 2, 6, 0}));
}

TEST_F(PlaylistFormTest, ARelativeAddressKeepsTheFormOpenAndStoresNothing)
{
    auto form = Open<AddPlaylistUrlViewModel>();
    form->Form()->SetName("News");
    form->Form()->SetAddress("lists/news.m3u");

    Wait(form->SaveAsync({}));

    // An address that is present but unusable is reported through AlertAsync, while empty fields
    // use Alert. The message quotes the typed address, so the test searches in it and does not
    // compare the whole text.
    const auto alerts = screen.dialogs->CallsOf(DialogKind::AlertAsync);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].Message.find("lists/news.m3u"), std::string::npos);
    EXPECT_EQ(alerts[0].Title, std::string(keys::kErrorAlertTitle));
    // The save has returned, yet no result was delivered, so the form is still open and the user
    // can correct the address.
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(PlaylistCount(), 0);

    // A second save checks again.
    Wait(form->SaveAsync({}));
    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::AlertAsync).size(), 2u);
}

TEST_F(PlaylistFormTest, AFailedStoreIsLoggedAndClosesWithoutResult)
{
    // Set before Open, because the factory chooses the store when the form is resolved.
    failing = true;
    auto form = Open<AddPlaylistUrlViewModel>();
    form->Form()->SetName("News");
    form->Form()->SetAddress(kAddress);

    Wait(form->SaveAsync({}));

    ASSERT_TRUE(Closed());
    // The form did close, so the outer optional is filled, but the failed store leaves no record
    // inside. The cause is found only in the log.
    EXPECT_FALSE(outcome->value().has_value());
    EXPECT_TRUE(screen.logs->Contains("playlist store is offline"));
}

TEST_F(PlaylistFormTest, CloseCommandClosesWithoutResult)
{
    auto form = Open<AddPlaylistCodeViewModel>();
    Wait(form->CloseCommand()->ExecuteAsync());
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(outcome->value().has_value());
}

struct XtreamCase {
    const char* name;
    std::string server;
    std::string user;
    std::string password;
    std::string address;
};

void PrintTo(const XtreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class XtreamAddressTest : public PlaylistFormTest,
                          public ::testing::WithParamInterface<XtreamCase> {};

// The form is resolved directly and never shown, because its setters alone build the address. The
// address is compared after the third setter, when all parts are known, and each setter must
// announce just its own property, once.
TEST_P(XtreamAddressTest, EveryChangeRebuildsTheAddressWithEncodedParts)
{
    const auto& c = GetParam();
    auto form = screen.Resolve<AddPlaylistXtreamCodesViewModel>();
    std::vector<std::string> notified;
    // The handler writes to the local vector by reference. The subscription is declared after the
    // vector and so goes out of scope before it.
    auto subscription = form->PropertyChanged().Subscribe(
        [&](const std::string& name) { notified.push_back(name); });

    form->SetServerAddress(c.server);
    form->SetServerUserName(c.user);
    form->SetServerPassword(c.password);

    EXPECT_EQ(form->Form()->Value->Text3, c.address);
    EXPECT_EQ(notified,
              (std::vector<std::string>{"ServerAddress", "ServerUserName", "ServerPassword"}));
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, XtreamAddressTest,
    ::testing::Values(
        XtreamCase{"Plain", "http://tv.example:8080", "anna", "pa55word",
                   "http://tv.example:8080/get.php?username=anna&password=pa55word"
                   "&type=m3u_plus&output=ts"},
        XtreamCase{"TrailingSlashAndSpaces", " http://tv.example/ ", "anna", "pa55word",
                   "http://tv.example/get.php?username=anna&password=pa55word"
                   "&type=m3u_plus&output=ts"},
        XtreamCase{"QueryCharactersInCredentials", "http://tv.example", "a&b=c", "p@ss word#1/?",
                   "http://tv.example/get.php?username=a%26b%3Dc&password=p%40ss%20word%231%2F%3F"
                   "&type=m3u_plus&output=ts"},
        XtreamCase{"QueryCharactersInServer", "http://tv.example/x?y=1#z", "anna", "pw",
                   "http://tv.example/x%3Fy%3D1%23z/get.php?username=anna&password=pw"
                   "&type=m3u_plus&output=ts"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaylistFormTest, AnXtreamAccountReachesTheServerAsTyped)
{
    server_.Set("/get.php", 200, app::testing::kAttributePlaylist);
    auto form = Open<AddPlaylistXtreamCodesViewModel>();
    form->Form()->SetName("My server");
    // The bare address of the loopback server; the form itself adds /get.php and the query.
    form->SetServerAddress(server_.Address(""));
    form->SetServerUserName("a&b");
    form->SetServerPassword("p@ss word#1");

    Wait(form->SaveAsync({}));

    ASSERT_TRUE(Closed());
    ASSERT_TRUE(outcome->value().has_value());
    const auto params = server_.ParamsOf("/get.php");
    auto value = [&](const std::string& key) {
        const auto found = params.find(key);
        return found == params.end() ? std::string("<none>") : found->second;
    };
    // The server sees the typed text again after decoding. Without encoding, "a&b" would have
    // arrived as the user name "a" and a separate parameter "b", and everything from the # in the
    // password on would not have been sent.
    EXPECT_EQ(value("username"), "a&b");
    EXPECT_EQ(value("password"), "p@ss word#1");
    EXPECT_EQ(value("output"), "ts");
    EXPECT_EQ(EntriesOf(*outcome->value()).size(), 3u);
}

TEST_F(PlaylistFormTest, AnXtreamFormNeverLogsOrShowsThePassword)
{
    auto form = Open<AddPlaylistXtreamCodesViewModel>();
    form->Form()->SetName("My server");
    // Without a scheme the built address is not accepted, so the save ends in an alert. The
    // address contains the password in its query, so reporting it as it is would show the
    // password.
    form->SetServerAddress("tv.example");
    form->SetServerUserName("anna");
    form->SetServerPassword("TopSecret99");

    Wait(form->SaveAsync({}));

    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::AlertAsync).size(), 1u);
    EXPECT_EQ(AlertTexts().find("TopSecret99"), std::string::npos) << AlertTexts();
    // The address did reach the log, so the next check means something; on an empty log it would
    // pass for the wrong reason.
    EXPECT_TRUE(screen.logs->Contains("tv.example"));
    EXPECT_FALSE(screen.logs->Contains("TopSecret99"));
    EXPECT_FALSE(outcome->has_value());
}

TEST_F(PlaylistFormTest, AnXtreamFormNeverFilledStopsAtTheMissingAddress)
{
    auto form = Open<AddPlaylistXtreamCodesViewModel>();
    form->Form()->SetName("My server");

    Wait(form->SaveAsync({}));

    // The address is built only when a server field is set. Setting just the name leaves it empty,
    // so the form stops with the missing-address alert and does not try an address made of blank
    // parts.
    EXPECT_FALSE(form->Form()->Value->Text3.has_value());
    const auto alerts = screen.dialogs->CallsOf(DialogKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].Message, keys::kFormAddressMissing);
}

TEST_F(PlaylistFormTest, CodePlaylistsGetDistinctReferencesAndKeepTheirPassword)
{
    std::vector<Record> results;
    for (int i = 0; i < 2; ++i) {
        // Each pass needs a fresh outcome. With the old one, Closed() would be true at once and
        // the first record would be read twice.
        outcome = std::make_shared<Outcome>();
        auto form = Open<AddPlaylistCodeViewModel>();
        form->Form()->SetName("Coded");
        form->Form()->SetUserName("482913");
        form->Form()->SetPassword("12345");
        Wait(form->SaveAsync({}));
        ASSERT_TRUE(Closed());
        ASSERT_TRUE(outcome->value().has_value());
        results.push_back(*outcome->value());
    }

    for (const auto& stored : results) {
        ASSERT_TRUE(stored.Text3.has_value());
        // rfind with position 0 can match only at the start of the text, so the result 0 means
        // that the reference begins with the prefix.
        EXPECT_EQ(stored.Text3->rfind(app::kCodePlaylistPrefix, 0), 0u) << *stored.Text3;
        EXPECT_TRUE(PlaylistFormStore::IsCodePlaylist(stored));
        EXPECT_EQ(stored.Text6, "12345");
        // Code playlists are not read from an address.
        EXPECT_TRUE(StatesOf(stored.Id).empty());
    }
    // Both playlists were saved with the same name, user name and password, so the references must
    // differ by something the store adds itself. Two rows show that the second did not replace the
    // first.
    EXPECT_NE(results[0].Text3, results[1].Text3);
    EXPECT_EQ(PlaylistCount(), 2);
}

TEST_F(PlaylistFormTest, TheEditFormStoresChangesAndReloadsThroughTheCoordinator)
{
    server_.Set("/list.m3u", 200, app::testing::kAttributePlaylist);
    auto saved = SavePlaylist(server_.Address("/list.m3u"), "Old name");
    auto form = OpenEdit(saved);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Form()->Name(), "Old name");

    form->Form()->SetName("New name");
    Wait(form->SaveAsync({}));

    ASSERT_TRUE(Closed());
    ASSERT_TRUE(outcome->value().has_value());
    // The same Id and a single row show that the save changed the existing playlist and did not
    // add another.
    EXPECT_EQ(outcome->value()->Id, saved.Id);
    EXPECT_EQ(outcome->value()->Text1, "New name");
    EXPECT_EQ(PlaylistCount(), 1);
    EXPECT_EQ(EntriesOf(saved).size(), 3u);
}

TEST_F(PlaylistFormTest, TheEditFormAnnouncesItsRecord)
{
    auto form = screen.Resolve<EditPlaylistUrlViewModel>();
    std::vector<std::string> notified;
    auto subscription = form->PropertyChanged().Subscribe(
        [&](const std::string& name) { notified.push_back(name); });
    Record record;
    record.Text1 = "Given";
    // The record is wrapped in std::any exactly as a Record, because reading an any back needs the
    // same type. The form is announced once for the whole record and not once per field.
    form->PrepareParameter(std::any(record));
    RunMainUntilIdle();

    EXPECT_EQ(form->Form()->Name(), "Given");
    EXPECT_EQ(notified, (std::vector<std::string>{"Form"}));
}

TEST_F(PlaylistFormTest, TheEditFormChecksItsAddressLikeTheAddForm)
{
    auto saved = SavePlaylist(kAddress, "News");
    auto form = OpenEdit(saved);
    form->Form()->SetAddress("not an address");

    Wait(form->SaveAsync({}));

    // The refused address leaves the form open, so the same form can be tried again below with an
    // empty address. The two refusals land in different dialog kinds, which is why each is counted
    // as one.
    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::AlertAsync).size(), 1u);
    EXPECT_FALSE(outcome->has_value());

    form->Form()->SetAddress("");
    Wait(form->SaveAsync({}));
    ASSERT_EQ(screen.dialogs->CallsOf(DialogKind::Alert).size(), 1u);
    EXPECT_EQ(screen.dialogs->CallsOf(DialogKind::Alert)[0].Message, keys::kFormAddressMissing);
}

TEST_F(PlaylistFormTest, TheEditFormReportsAFailedSave)
{
    // Only the form's own store fails. SavePlaylist belongs to the fixture and still puts the
    // record in the database for the form to edit.
    failing = true;
    auto form = OpenEdit(SavePlaylist(kAddress, "News"));

    Wait(form->SaveAsync({}));

    const auto alerts = screen.dialogs->CallsOf(DialogKind::AlertAsync);
    ASSERT_EQ(alerts.size(), 1u);
    // The user sees the general text for a failed save, while the exception's own message goes to
    // the log. The form then closes with an empty result.
    EXPECT_EQ(alerts[0].Message, keys::kPlaylistSaveFailed);
    EXPECT_TRUE(screen.logs->Contains("playlist store is offline"));
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(outcome->value().has_value());
}

} // namespace
} // namespace tavlo::viewmodels
