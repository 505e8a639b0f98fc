/*
 * Takes services and screens out of one built container per test and judges them by what they
 * store, publish or answer. The fixture registers the tab screens, builds the container, and the
 * tests then resolve from it. Tests that need content call AddPlaylist first, which serves a small
 * playlist, saves its record and lets the coordinator load it. Repository, entry store, messenger
 * and preferences come from the same container, so a change made through one of them is expected
 * to show in the screens and services resolved beside it.
 */
#include "RegisteredAppFixture.h"

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/content/ContentHostViewModels.h"
#include "core/viewmodels/content/ContentRows.h"
#include "core/viewmodels/content/ContentScreenRegistration.h"
#include "core/viewmodels/content/ContentViewModelC.h"
#include "core/viewmodels/content/DownloadsViewModelE.h"
#include "core/viewmodels/content/EmptySettingsViewModel.h"
#include "core/viewmodels/content/KindContentListViewModel.h"
#include "core/viewmodels/content/KindOneDownloadsViewModelE.h"
#include "core/viewmodels/content/MarkedContentViewModel.h"
#include "core/viewmodels/content/NumberSettingsViewModel.h"
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"
#include "core/viewmodels/content/RecentContentViewModel.h"
#include "core/viewmodels/content/SelectableTabHostViewModel.h"
#include "core/viewmodels/content/SettingsSocialViewModel.h"
#include "core/viewmodels/content/StatusInfoViewModel.h"
#include "core/viewmodels/content/SwitchSettingsViewModel.h"
#include "core/viewmodels/content/TabHostViewModel.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "core/viewmodels/services/ConfirmingGate.h"
#include "core/viewmodels/services/LockedItems.h"
#include "core/viewmodels/services/OpenRequestPublisher.h"
#include "core/viewmodels/services/PlaylistReadiness.h"
#include "core/viewmodels/services/StoredDownloadSwitch.h"
#include "core/viewmodels/services/StoredItemPictures.h"
#include "core/viewmodels/stores/ChannelModelStore.h"
#include "platform/async/MainThread.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;

// The number serves to make distinct types: the container resolves by type, so three tabs need
// three classes even though they behave alike.
template <int N> class TabScreen : public mvvm::ViewModel {
public:
    using ViewModel::ViewModel;
};
using Tabs = TabHostViewModel<ScreenParameter, TabScreen<1>, TabScreen<2>, TabScreen<3>>;

// One entry carries a picture address and the other does not, so a lookup by title has both a hit
// and a miss. The second address ends in .mp4 under /movie/, which leaves one entry for a list of
// live channels.
constexpr const char* kPlaylist =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-id=\"news.one\" tvg-logo=\"http://pictures.test/news1.png\" "
    "group-title=\"News\",News One\n"
    "http://streams.test/news1\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Films\",Night Train\n"
    "http://streams.test/movie/night.mp4\n";

// The whole application registration over a temporary database; only the screens layer's
// own screens (the tabs) are added here.
class ContentScreenRegistrationTest : public ::testing::Test {
protected:
    // The three tab screens and the host made from them are registered in the same way, so the
    // host is resolved like the other screens in the table below.
    ContentScreenRegistrationTest()
    {
        ContentScreenRegistration::AddHost<TabScreen<1>>(app_.Services());
        ContentScreenRegistration::AddHost<TabScreen<2>>(app_.Services());
        ContentScreenRegistration::AddHost<TabScreen<3>>(app_.Services());
        ContentScreenRegistration::AddHost<Tabs>(app_.Services());
        // Build comes after the last AddHost, because the tests resolve from what was registered
        // by then.
        app_.Build();
    }

    // Puts the two entries into the database and returns the saved record, whose Id the state test
    // needs.
    models::ServiceRecordK AddPlaylist()
    {
        // The address has to answer before AddOrReloadAsync runs, since the load fetches the
        // playlist from it.
        server_.Set("/list.m3u", 200, kPlaylist);
        models::ServiceRecordK playlist;
        playlist.Text1 = "Home";
        playlist.Text3 = server_.Address("/list.m3u");
        playlist.Integer = app::kPlaylistModeAdded;
        // The record is replaced by what SaveAsync gives back, so the coordinator gets the stored
        // playlist and not the one filled in above, which has no Id set.
        playlist = Wait(app_.Resolve<app::PlaylistRepository>()->SaveAsync(playlist, {}));
        Wait(app_.Resolve<app::AppCoordinator>()->AddOrReloadAsync(playlist, {}));
        return playlist;
    }

    // Declared before the application, so it is destroyed after it and its address stays served
    // while the application shuts down.
    app::testing::PlaylistServer server_;
    testing::RegisteredApp app_;
};

// One row of the resolve table. The function hides the type being resolved, which lets screens and
// services of unrelated types stand in one vector.
struct Resolvable {
    const char* Name;
    std::function<bool(testing::RegisteredApp&)> Resolves;
};
// Makes a row that passes when the container gives a non-null T.
template <typename T> Resolvable Screen(const char* name)
{
    return {name, [](testing::RegisteredApp& app) { return app.Resolve<T>() != nullptr; }};
}
template <typename I, typename Real> Resolvable Behind(const char* name)
{
    return {name, [](testing::RegisteredApp& app) {
                return std::dynamic_pointer_cast<Real>(app.Resolve<I>()) != nullptr;
            }};
}

TEST_F(ContentScreenRegistrationTest, EveryContentScreenResolvesOverTheRealServices)
{
    // The first rows pin interfaces to their implementations and the rest are screens. LockedItems
    // and StoredItemPictures each answer for three interfaces, and each of these is checked by
    // itself, because registering one says nothing about the others.
    const std::vector<Resolvable> table{
        Behind<IOpenService, OpenRequestPublisher>("IOpenService"),
        Behind<IMembershipService, LockedItems>("IMembershipService"),
        Behind<IActionService, LockedItems>("IActionService"),
        Behind<IMemberListSource, LockedItems>("IMemberListSource"),
        Behind<IGateService, ConfirmingGate>("IGateService"),
        Behind<IPictureLookup, StoredItemPictures>("IPictureLookup"),
        Behind<ILinkedRecordSource, StoredItemPictures>("ILinkedRecordSource"),
        Behind<IPictureAddressSource, StoredItemPictures>("IPictureAddressSource"),
        Behind<app::IStatusSource, PlaylistReadiness>("app::IStatusSource"),
        Behind<IChannelModelStore, ChannelModelStore>("IChannelModelStore"),
        Behind<IDownloadSettings, StoredDownloadSwitch>("IDownloadSettings"),
        Screen<ProgressItemViewModel>("ProgressItemViewModel"),
        Screen<KindZeroContentListViewModel>("KindZeroContentListViewModel"),
        Screen<KindOneContentListViewModel>("KindOneContentListViewModel"),
        Screen<KindTwoContentListViewModel>("KindTwoContentListViewModel"),
        Screen<KindZeroViewModelD>("KindZeroViewModelD"),
        Screen<KindOneViewModelD>("KindOneViewModelD"),
        Screen<KindTwoViewModelD>("KindTwoViewModelD"),
        Screen<KindZeroViewModelB>("KindZeroViewModelB"),
        Screen<KindOneViewModelB>("KindOneViewModelB"),
        Screen<KindTwoViewModelB>("KindTwoViewModelB"),
        Screen<DownloadsViewModelE>("DownloadsViewModelE"),
        Screen<KindOneDownloadsViewModelE>("KindOneDownloadsViewModelE"),
        Screen<PlaylistReloadSettingsViewModel>("PlaylistReloadSettingsViewModel"),
        Screen<StatusInfoViewModel>("StatusInfoViewModel"),
        Screen<SwitchSettingsViewModel>("SwitchSettingsViewModel"),
        Screen<NumberSettingsViewModel>("NumberSettingsViewModel"),
        Screen<SettingsSocialViewModel>("SettingsSocialViewModel"),
        Screen<EmptySettingsViewModel>("EmptySettingsViewModel"),
        Screen<Tabs>("TabHostViewModel"),
        Screen<KindZeroViewModelC>("KindZeroViewModelC"),
        Screen<KindOneViewModelC>("KindOneViewModelC"),
        Screen<KindTwoViewModelC>("KindTwoViewModelC"),
        Screen<NewEntriesHostViewModel>("NewEntriesHostViewModel"),
        Screen<KindZeroViewModelF>("KindZeroViewModelF"),
        Screen<KindOneViewModelF>("KindOneViewModelF"),
        Screen<KindTwoViewModelF>("KindTwoViewModelF"),
        Screen<KindOneSecondaryViewModelF>("KindOneSecondaryViewModelF"),
        Screen<KindTwoSecondaryViewModelF>("KindTwoSecondaryViewModelF"),
        Screen<LiveChannelListViewModel>("LiveChannelListViewModel"),
        Screen<LiveChannelsParentViewModel>("LiveChannelsParentViewModel"),
        Screen<FilmListViewModel>("FilmListViewModel"),
        Screen<SeriesListViewModel>("SeriesListViewModel"),
        Screen<EpisodesViewModel>("EpisodesViewModel"),
        Screen<ChannelItemViewModel>("ChannelItemViewModel"),
    };
    // EXPECT lets the loop go on after a failing row, and the name tells which registration is at
    // fault.
    for (const auto& row : table)
        EXPECT_TRUE(row.Resolves(app_)) << row.Name;
}

TEST_F(ContentScreenRegistrationTest, AListFromTheRegistrationLoadsItsRowsAndOpensThroughTheShell)
{
    AddPlaylist();
    std::vector<OpenRequest> opened;
    // The subscription object is kept in a variable so that it lives until the end of the test,
    // past the open command below.
    auto subscription = app_.Resolve<base::Messenger>()->Subscribe<OpenItemMessage>(
        [&](const OpenItemMessage& message) { opened.push_back(message.Request()); });

    // The entry is looked up by its stream address, not by its name.
    auto entry = Wait(app_.Resolve<data::EntryStore>()->FindByTextAsync(
        std::string("http://streams.test/news1"), std::nullopt));
    ASSERT_TRUE(entry);
    // IsMarked gives a reference into the model, so this assignment changes the entry that is
    // saved next. Without the mark the list would stay empty.
    models::IsMarked(*entry) = true;
    Wait(app_.Resolve<ContentRows::ChannelDataService>()->SaveAsync(*entry, {}, true));

    auto favourites = app_.Resolve<KindZeroViewModelD>();
    // The view calls are made in the order a page would make them. Neither hands back a task to
    // wait for, so the test pumps the main thread until the rows are there.
    favourites->ViewCreated();
    favourites->ViewAppearing();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return favourites->HasItems(); }));
    // The playlist has two entries and one of them was marked, so a single row shows that the list
    // filters.
    ASSERT_EQ(favourites->Items().Count(), 1u);
    // The command takes its row as std::any, so the item is wrapped here. Opening ends as an
    // OpenItemMessage on the messenger, which the subscription above records.
    Wait(favourites->OpenCommand()->ExecuteAsync(std::any(favourites->Items()[0])));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Address, "http://streams.test/news1");
    favourites->ViewDestroy(mvvm::ViewFinishing::Yes);
}

TEST_F(ContentScreenRegistrationTest, LockedItemsAreKeptInThePreferencesAndSurviveANewInstance)
{
    auto locked = app_.Resolve<LockedItems>();
    // FirstActionAsync answers whether it added the key: true for a new one, false for the same
    // key again and false for an empty key.
    EXPECT_TRUE(Wait(locked->FirstActionAsync({"http://streams.test/news1"}, std::nullopt, false)));
    EXPECT_FALSE(
        Wait(locked->FirstActionAsync({"http://streams.test/news1"}, std::nullopt, false)));
    EXPECT_FALSE(Wait(locked->FirstActionAsync({""}, std::nullopt, false)));
    EXPECT_TRUE(Wait(locked->FirstActionAsync({"http://streams.test/news2"}, std::nullopt, false)));
    // Takes the second key out again, so one of the two added keys is left for the checks below.
    Wait(locked->SecondActionAsync("http://streams.test/news2", {}));

    auto preferences = app_.Resolve<base::Preferences>();
    // A second object over the same preferences shares no memory with the first, so what it knows
    // must have been written there.
    LockedItems again(preferences);
    struct Case {
        const char* key;
        bool locked;
    };
    for (const auto& c : {Case{"http://streams.test/news1", true},
                          Case{"http://streams.test/news2", false}, Case{"", false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Wait(again.ContainsAsync(c.key, {})), c.locked);
    }
    // Two keys were added and one removed, which leaves 1. The repeated key and the empty one are
    // not counted.
    EXPECT_EQ(Wait(again.CountAsync({})), 1u);

    // Text that cannot be parsed counts as no items instead of failing, and the next add starts a
    // fresh list. The same object notices the replaced text, so it does not answer from a copy
    // taken when it was made.
    preferences->Set(LockedItems::kPreferenceKey, "{not json");
    EXPECT_EQ(Wait(again.CountAsync({})), 0u);
    EXPECT_TRUE(Wait(again.FirstActionAsync({"http://streams.test/news1"}, std::nullopt, false)));
}

TEST_F(ContentScreenRegistrationTest, PicturesAndLinkedRecordsComeFromWhatWasStored)
{
    AddPlaylist();
    auto pictures = app_.Resolve<StoredItemPictures>();
    struct Case {
        const char* title;
        std::optional<std::string> picture;
    };
    // The title must be that of an entry with a picture. Night Train is stored without one, and
    // News is a group title and also the start of News One, so neither a group nor a partial match
    // may answer.
    const Case cases[] = {
        {"News One", "http://pictures.test/news1.png"},
        {"Night Train", std::nullopt},
        {"News", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto found = Wait(
            pictures->LookupPictureAsync(c.title, {}, std::nullopt, std::nullopt, std::nullopt));
        EXPECT_EQ(found.Value, c.picture);
    }
    // Without a stored preference the base address is empty. Once it is set, the same object gives
    // the new value with no reload in between.
    EXPECT_EQ(pictures->PictureBaseAddress(), "");
    app_.Resolve<base::Preferences>()->Set(StoredItemPictures::kPictureAddressKey,
                                           "http://pictures.test/");
    EXPECT_EQ(pictures->PictureBaseAddress(), "http://pictures.test/");
    // An id that was not stored gives an empty result, not an error.
    EXPECT_FALSE(Wait(pictures->GetByIdAsync(base::Guid::NewGuid(), {})).has_value());
}

TEST_F(ContentScreenRegistrationTest, DownloadsAreOnWhenTheDownloadsPageSwitchedThemOn)
{
    auto downloads = app_.Resolve<IDownloadSettings>();
    auto records = app_.Resolve<app::ISettingsRecords>();
    // With no settings record saved yet, downloads are off.
    EXPECT_FALSE(downloads->IsEnabled());
    // Each change of the answer is told once, on the main thread; a store that changes nothing
    // tells nothing.
    int told = 0;
    auto subscription = downloads->SubscribeChanged([&] {
        EXPECT_TRUE(async::MainThread::Instance().IsCurrent());
        ++told;
    });
    struct Case {
        const char* switched;
        int told;
    };
    // The order of the cases matters, because the count runs on through them: true gives 1, the
    // same true again stays at 1, false gives 2 and true gives 3.
    for (const auto& c : {Case{"true", 1}, Case{"true", 1}, Case{"false", 2}, Case{"true", 3}}) {
        const char* switched = c.switched;
        SCOPED_TRACE(switched);
        // The stored record is changed and saved back when there is one. The first pass finds none
        // and starts from an empty record, so its kind has to be set before saving.
        auto stored = Wait(records->GetRecordAsync(models::kRecordFKindSnapshot, {}));
        models::ServiceRecordF record = stored.value_or(models::ServiceRecordF{});
        record.Kind = models::kRecordFKindSnapshot;
        models::ServiceRecordL folder;
        folder.Text1 = "/media/films";
        // The switch is kept as text, and "true" is what turns downloads on. The path beside it
        // stays the same in all cases, so the switch alone changes.
        folder.Text2 = switched;
        record.Value = folder;
        Wait(records->SaveRecordsAsync({record}, {}));
        const bool on = std::string(switched) == "true";
        // Both the answer and the count are waited for, since the notice arrives through the main
        // thread and may come after the save has finished.
        EXPECT_TRUE(tavlo::testing::PumpMainUntil(
            [&] { return downloads->IsEnabled() == on && told == c.told; }));
    }
}

TEST_F(ContentScreenRegistrationTest, TheListsAreBusyWhileAPlaylistLoads)
{
    auto readiness = app_.Resolve<app::IStatusSource>();
    auto playlists = app_.Resolve<app::PlaylistRepository>();
    // Having no playlist at all counts as ready, so the lists are not held busy in an empty
    // application.
    EXPECT_EQ(readiness->Status(), PlaylistReadiness::kReady);
    const auto playlist = AddPlaylist();
    // AddPlaylist waits for the whole load, so the busy time is already over here.
    EXPECT_EQ(readiness->Status(), PlaylistReadiness::kReady);
    struct Case {
        app::PlaylistState state;
        std::int32_t status;
    };
    // Failed counts as ready, so a failed load does not leave the lists busy. Downloaded is still
    // busy and comes after Failed, which shows that the status can go back to busy and must follow
    // each change.
    for (const auto& c : {Case{app::PlaylistState::Updating, PlaylistReadiness::kBusy},
                          Case{app::PlaylistState::Storing, PlaylistReadiness::kBusy},
                          Case{app::PlaylistState::Failed, PlaylistReadiness::kReady},
                          Case{app::PlaylistState::Downloaded, PlaylistReadiness::kBusy},
                          Case{app::PlaylistState::Ready, PlaylistReadiness::kReady}}) {
        Wait(playlists->SetStateAsync(*playlist.Id, c.state, {}));
        // Read right after the awaited change with no pumping, so the status has to be up to date
        // by the time SetStateAsync completes. The state is printed as a number to name the
        // failing case.
        EXPECT_EQ(readiness->Status(), c.status) << static_cast<int>(c.state);
    }
}

} // namespace
} // namespace tavlo::viewmodels
