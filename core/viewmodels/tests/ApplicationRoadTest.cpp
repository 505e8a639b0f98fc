/*
 * Follows one user through the application core in a single long test: a playlist and a guide are
 * added, entries are used, and the playlist is then reloaded twice. Small helpers each play one
 * user action against the registered services, and a snapshot of what the lists, the download
 * lookup and the stores show is taken before and after each reload. The order of the stages
 * matters, because each one builds on the database the last one left. The second reload is made to
 * fail inside the database, and the snapshot after it must equal the one before.
 */
#include "GuideTestFixture.h"
#include "RegisteredAppFixture.h"

#include "core/app/guide/GuideCatalog.h"
#include "core/app/jobs/DownloadServices.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/data/StoreAliases.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "core/models/ProgrammeModelFields.h"
#include "core/viewmodels/content/ContentRows.h"
#include "core/viewmodels/content/MarkedContentViewModel.h"
#include "core/viewmodels/content/RecentContentViewModel.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/EPGGridViewModel.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "core/viewmodels/stores/GuideStoreServices.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "platform/async/FireAndForget.h"
#include "testing/GzipText.h"
#include "testing/ScopedTimeZone.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;

// The counts expected further down come from this text: two news channels with guide ids, one film
// and one show with empty ids, so four entries. The helpers find an entry by its address, because
// a name may change between loads.
constexpr const char* kPlaylist = "#EXTM3U\n"
                                  "#EXTINF:-1 tvg-id=\"news.one\" group-title=\"News\",News One\n"
                                  "http://streams.test/news1\n"
                                  "#EXTINF:-1 tvg-id=\"news.two\" group-title=\"News\",News Two\n"
                                  "http://streams.test/news2\n"
                                  "#EXTINF:-1 tvg-id=\"\" group-title=\"Films\",Night Train\n"
                                  "http://streams.test/movie/night.mp4\n"
                                  "#EXTINF:-1 tvg-id=\"\" group-title=\"Shows\",Mystery Show "
                                  "S01E02\n"
                                  "http://streams.test/series/show-1-2.mkv\n";

// The same playlist later: News Two renamed, the show gone.
constexpr const char* kChangedPlaylist =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-id=\"news.one\" group-title=\"News\",News One\n"
    "http://streams.test/news1\n"
    "#EXTINF:-1 tvg-id=\"news.two\" group-title=\"News\",News Two HD\n"
    "http://streams.test/news2\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Films\",Night Train\n"
    "http://streams.test/movie/night.mp4\n";

// What the user sees of the library at one moment: the favourites and recents lists, the film's
// download and the guide of the news channels.
struct Library {
    std::vector<std::string> Favourites;
    std::vector<std::string> Recents;
    // Empty when no download is found under the film's key, which keeps a lost record apart from
    // one in some other state.
    std::optional<int> FilmDownloadState;
    std::size_t NewsOneProgrammes = 0;
    std::size_t Entries = 0;

    // Compares member by member, so a field added here joins the check after the failed reload,
    // provided Look fills it.
    bool operator==(const Library&) const = default;
};

// gtest prints a snapshot with this when a comparison fails; -1 stands for a film without a stored
// download.
std::ostream& operator<<(std::ostream& out, const Library& library)
{
    out << "favourites:";
    for (const auto& name : library.Favourites)
        out << " " << name;
    out << "; recents:";
    for (const auto& name : library.Recents)
        out << " " << name;
    return out << "; film download state " << library.FilmDownloadState.value_or(-1) << "; "
               << library.NewsOneProgrammes << " programmes; " << library.Entries << " entries";
}

// A user's road through the application core from its own registration, over a temporary
// database, preferences in a temporary folder and a playlist and guide server on loopback.
class ApplicationRoadTest : public ::testing::Test {
protected:
    ApplicationRoadTest() { app_.Build(); }

    template <typename T> std::shared_ptr<T> Resolve() { return app_.Resolve<T>(); }

    // Adds the playlist with the address form, as the user does; answers the stored record.
    models::ServiceRecordK AddPlaylistThroughTheForm()
    {
        server_.Set("/list.m3u", 200, kPlaylist);
        // Two levels of optional keep two cases apart: the outer one is empty while the form is
        // still open, the inner one when it closed without a playlist. It is shared because the
        // coroutine may still hold it after this function has thrown.
        auto outcome = std::make_shared<std::optional<std::optional<models::ServiceRecordK>>>();
        // What the coroutine uses comes in as by-value parameters and so lives in its frame.
        // Captures would live in the lambda object, which is gone once this function leaves.
        auto run = [](std::shared_ptr<mvvm::NavigationService> navigation,
                      decltype(outcome) out) -> async::Task<void> {
            auto result = co_await navigation->NavigateForResultAsync<AddPlaylistUrlViewModel>();
            out->emplace(std::move(result));
        };
        // Not awaited here: the navigation completes only when the form closes, and this same
        // function saves the form further down, so waiting now would never end.
        async::FireAndForget(run(Resolve<mvvm::NavigationService>(), outcome));
        testing::RunMainUntilIdle();
        auto form = app_.screen.presenter->LastShown<AddPlaylistUrlViewModel>();
        if (!form)
            throw std::runtime_error("the address form did not open");
        form->Form()->SetName("Home");
        form->Form()->SetAddress(server_.Address("/list.m3u"));
        Wait(form->SaveCommand()->ExecuteAsync());
        // The save command can finish before the waiting coroutine has resumed and filled the
        // outcome, so the main loop is pumped until it is there. A form that never closes and one
        // that closes empty both end in the exception below.
        if (!tavlo::testing::PumpMainUntil([&] { return outcome->has_value(); }) ||
            !outcome->value())
            throw std::runtime_error("the address form stored no playlist");
        return *outcome->value();
    }

    // Saves a gzipped custom guide with the settings form's view model.
    void AddGuideThroughTheForm()
    {
        // Twelve programmes of two hours from local midnight fill one day exactly, 12 x 2 = 24
        // hours, for each of the three channels. The id "elsewhere" belongs to no channel of the
        // playlist.
        server_.Set("/guide.xml.gz", 200,
                    tavlo::testing::GzipText(testing::XmlTvGuide(
                        app_.clock->UtcNow().LocalMidnightUtc(),
                        {"news.one", "news.two", "elsewhere"}, 12, base::TimeSpan::FromHours(2))));
        auto form = Resolve<SettingsCustomEpgViewModel>();
        form->SetName("My guide");
        form->SetAddress(server_.Address("/guide.xml.gz"));
        form->SetSelectedFirstChoice(GuideFileType::Gz);
        form->SetSelectedSecondChoice(ingest::RefreshInterval::Daily);
        Wait(form->SaveAsync({}));
    }

    // Looks the entry up afresh on each call, so the caller gets the record as it is stored now. A
    // missing entry throws with its address in the message, and callers use the result without a
    // check.
    models::ChannelModel Entry(const std::string& address)
    {
        auto entry = Wait(Resolve<data::EntryStore>()->FindByTextAsync(address, std::nullopt));
        if (!entry)
            throw std::runtime_error("no entry plays " + address);
        return *entry;
    }

    void MarkFavourite(const std::string& address)
    {
        auto entry = Entry(address);
        // This changes only the local copy; the favourite exists for the lists once the save below
        // is done.
        models::IsMarked(entry) = true;
        Wait(Resolve<ContentRows::ChannelDataService>()->SaveAsync(entry, {}, true));
    }

    // What the player files when the user watches an entry.
    void Watch(const std::string& address)
    {
        Wait(Resolve<data::DataServiceCoordinator>()->SaveLinkAndTrimAsync(
            Entry(address), {}, app_.clock->UtcNow(), 100));
    }

    // A film download that finished, filed under the film's key as the film screen files it.
    void FinishedDownload(const std::string& address)
    {
        const auto film = Entry(address);
        models::DownloadModel download;
        models::Title(download) = models::Name(film);
        models::SourceAddress(download) = address;
        models::FilePath(download) = (app_.dir.Path() / "night.mp4").string();
        // The key is built from the film's stored id, and Look builds it the same way after a
        // reload. The download is therefore found again only if the reload keeps that id; a new id
        // would leave FilmDownloadState empty.
        models::DownloadKey(download) = ProgressItemViewModel::DownloadKeyFor(*film.Id);
        download.State = 3;
        Wait(Resolve<app::IDownloadSaver>()->SaveAsync(download, {}, true));
    }

    // Takes a list view model through a whole view life and reads its rows in between. A row
    // without a model gives a dash, a model without a name an empty string.
    template <typename TList> std::vector<std::string> ListNames()
    {
        auto list = Resolve<TList>();
        list->ViewCreated();
        list->ViewAppearing();
        // The result is not checked: a list that stays empty gives no names, and the caller's
        // comparison then reports it.
        tavlo::testing::PumpMainUntil([&] { return list->HasItems(); });
        std::vector<std::string> names;
        for (const auto& row : list->Items())
            names.push_back(row->Model() ? models::Name(*row->Model()).value_or("") : "-");
        list->ViewDestroy(mvvm::ViewFinishing::Yes);
        return names;
    }

    std::vector<std::string> TitlesOf(const std::string& guideKey)
    {
        auto programmes = Wait(Resolve<IGuideReader>()->GetProgrammesAsync(guideKey, {}));
        std::vector<std::string> titles;
        // No answer from the reader counts as an empty guide, so it shows up as a wrong size in
        // the caller.
        for (const auto& programme : programmes.value_or(std::vector<models::ProgrammeModel>{}))
            titles.push_back(ProgrammeTitle(programme).value_or(""));
        return titles;
    }

    Library Look()
    {
        Library library;
        library.Favourites = ListNames<KindZeroViewModelD>();
        library.Recents = ListNames<KindZeroViewModelB>();
        const auto film = Entry("http://streams.test/movie/night.mp4");
        if (auto download = Wait(Resolve<IDownloadLookup>()->GetByKeyAsync(
                ProgressItemViewModel::DownloadKeyFor(*film.Id), {})))
            library.FilmDownloadState = download->State;
        library.NewsOneProgrammes = TitlesOf("news.one").size();
        library.Entries = Wait(Resolve<data::EntryStore>()->GetAllAsync()).size();
        return library;
    }

    // Finds the stored playlist by id and reloads that record, not the argument, which is a copy
    // from the time the form was saved and may be behind the store. A failed load is returned, not
    // thrown, for the caller to judge.
    app::PlaylistOutcome Reload(const models::ServiceRecordK& playlist)
    {
        for (const auto& stored : Wait(Resolve<app::PlaylistRepository>()->GetPlaylistsAsync({})))
            if (stored.Id == playlist.Id)
                return Wait(Resolve<app::AppCoordinator>()->AddOrReloadAsync(stored, {}));
        throw std::runtime_error("the playlist is not stored");
    }

    // Local midnight decides where the guide's day starts, so the zone is fixed. As the first
    // member it is set before the application is built and outlasts it.
    tavlo::testing::ScopedTimeZone zone_{"UTC"};
    // Declared before the application, so it is still there while the application is torn down.
    app::testing::PlaylistServer server_;
    testing::RegisteredApp app_;
};

TEST_F(ApplicationRoadTest, AGuideForThePlaylistsChannelsAndAReloadThatKeepsTheUsersData)
{
    const auto playlist = AddPlaylistThroughTheForm();
    ASSERT_TRUE(playlist.Id);
    AddGuideThroughTheForm();

    // Today's programmes of the playlist's channels, through the programme store...
    const auto titles = TitlesOf("news.one");
    // Asserted, because front() on an empty vector is undefined.
    ASSERT_EQ(titles.size(), 12u);
    EXPECT_EQ(titles.front(), "news.one 0");
    EXPECT_EQ(TitlesOf("news.two").size(), 12u);

    // ... and through the guide grid of the news group (the programme action sheet is the
    // screens layer's; it is not what this road looks at).
    const auto news = Entry("http://streams.test/news1").OwnerKey;
    // Both news channels sit in the group News, so the owner of one of them opens the grid on
    // both.
    ASSERT_TRUE(news);
    auto guide = Resolve<GuideStoreServices>();
    auto downloads = Resolve<app::StoredDownloads>();
    // Made by hand so that the fake action presenter can be passed in; one guide store and one
    // download store fill several roles each.
    auto grid = std::make_shared<EPGGridViewModel>(
        Resolve<base::ILoggerFactory>(), Resolve<mvvm::NavigationService>(),
        Resolve<IRecordingFolderProvider>(), Resolve<IFileSuffixProvider>(),
        Resolve<IRecordingScheduler>(), downloads, downloads, guide, guide, guide,
        Resolve<IGuideFetcher>(), guide, guide, Resolve<mvvm::IDialogService>(),
        Resolve<IOpenService>(), std::make_shared<testing::FakeActionPresenter>(),
        *app_.screen.provider, app_.clock);
    grid->Prepare(ScreenParameter{*news});
    Wait(grid->InitializeAsync());
    // The counts are asserted because the rows are then read by index.
    ASSERT_EQ(grid->Channels().Count(), 2u);
    ASSERT_EQ(grid->ProgrammeRows().Count(), 2u);
    EXPECT_EQ(grid->ProgrammeRows()[0]->Programmes().size(), 12u);
    EXPECT_EQ(grid->ProgrammeRows()[1]->Programmes().size(), 12u);
    // The grid lives until the test ends, so it is detached before the changes below are made.
    grid->DetachChangeHandler();

    // The user's own data: a favourite, a recent and a finished film download.
    MarkFavourite("http://streams.test/news2");
    Watch("http://streams.test/news2");
    FinishedDownload("http://streams.test/movie/night.mp4");
    const auto before = Look();
    EXPECT_EQ(before.Favourites, std::vector<std::string>{"News Two"});
    EXPECT_EQ(before.Recents, std::vector<std::string>{"News Two"});
    EXPECT_EQ(before.FilmDownloadState, 3);
    EXPECT_EQ(before.Entries, 4u);

    // An hour later the playlist renamed News Two and dropped the show.
    app_.clock->Advance(base::TimeSpan::FromHours(1));
    server_.Set("/list.m3u", 200, kChangedPlaylist);
    ASSERT_TRUE(Reload(playlist).Loaded());
    const auto reloaded = Look();
    // The mark and the recent link have followed the entry at its unchanged address, while its
    // name comes from the new text. Matching entries by name would lose both here.
    EXPECT_EQ(reloaded.Favourites, std::vector<std::string>{"News Two HD"});
    EXPECT_EQ(reloaded.Recents, std::vector<std::string>{"News Two HD"});
    EXPECT_EQ(reloaded.FilmDownloadState, 3) << "the download still names the film";
    EXPECT_EQ(reloaded.NewsOneProgrammes, 12u) << "a reload keeps the guide";
    EXPECT_EQ(reloaded.Entries, 3u);

    // A reload that fails half-way in the store changes nothing the user can see.
    server_.Set("/list.m3u", 200, kPlaylist);
    // The server offers the first playlist again, so a reload that went through even in part would
    // show: News Two HD would be News Two again, or the entries would go from three back to four.
    // The trigger aborts an insert into Memberships, which makes the store fail and not the
    // download.
    Resolve<data::DatabaseProvider>()->GetConnection().Execute(
        "CREATE TRIGGER FailTheSwap BEFORE INSERT ON Memberships "
        "BEGIN SELECT RAISE(ABORT, 'injected store failure'); END");
    const auto failed = Reload(playlist);
    EXPECT_FALSE(failed.Loaded());
    EXPECT_EQ(failed.Failure, app::PlaylistFailure::Storage);
    Resolve<data::DatabaseProvider>()->GetConnection().Execute("DROP TRIGGER FailTheSwap");
    // Lists, download state, programme count and entry count must all be as the good reload left
    // them.
    EXPECT_EQ(Look(), reloaded);
    const auto state =
        Wait(Resolve<app::PlaylistRepository>()->GetStoredStateAsync(*playlist.Id, {}));
    ASSERT_TRUE(state);
    // The failure itself is kept with the playlist, although its content was left as it was.
    EXPECT_EQ(state->State, app::PlaylistState::Failed);
}

} // namespace
} // namespace tavlo::viewmodels
