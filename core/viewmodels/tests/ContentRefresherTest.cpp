// What a playlist's load tells the lists a refresh message fills: the content refresher names
// the entries the load brought, per content type, and the lists from the application's own
// registration show them; the playlists screen opens them for the playlist loaded last.

#include "core/app/playlists/ContentRefresher.h"
#include "RegisteredAppFixture.h"

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/data/LocalStore11.h"
#include "core/data/LocalStore3.h"
#include "core/data/ProgrammeDataService.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/content/ContentHostViewModels.h"
#include "core/viewmodels/content/ContentViewModelC.h"
#include "core/viewmodels/content/MarkedContentViewModel.h"
#include "core/viewmodels/content/PlaylistsViewModel.h"
#include "core/viewmodels/sections/LiveChannelListViewModel.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <typeindex>

namespace tavlo::viewmodels {
namespace {

using DialogKind = mvvm::RecordingDialogService::Kind;
using tavlo::testing::PumpMainUntil;
using testing::RunMainUntilIdle;
using testing::Wait;

std::string Entry(const std::string& group, const std::string& name, const std::string& address)
{
    return "#EXTINF:-1 group-title=\"" + group + "\"," + name + "\nhttp://streams.test/" + address +
           "\n";
}

// The first load: two live channels, a film and a series episode.
const std::string kFirst = "#EXTM3U\n" + Entry("News", "News One", "news1") +
                           Entry("News", "News Two", "news2") +
                           Entry("Films", "Night Train", "movie/night.mp4") +
                           Entry("Orbit", "Orbit S01E01", "series/orbit-1-1.mkv");
// The reload: "News Two" is gone, one channel, one film and one series are new; the others
// keep their addresses and so their keys.
const std::string kSecond = "#EXTM3U\n" + Entry("News", "News One", "news1") +
                            Entry("News", "News Three", "news3") +
                            Entry("Films", "Night Train", "movie/night.mp4") +
                            Entry("Films", "Harbour Lights", "movie/harbour.mp4") +
                            Entry("Orbit", "Orbit S01E01", "series/orbit-1-1.mkv") +
                            Entry("Harbour", "Harbour S01E01", "series/harbour-1-1.mkv");

class ContentRefresherTest : public ::testing::Test {
protected:
    ContentRefresherTest() { app_.Build(); }

    models::ServiceRecordK AddPlaylist(const std::string& name, const std::string& path)
    {
        models::ServiceRecordK playlist;
        playlist.Text1 = name;
        playlist.Text3 = server_.Address(path);
        playlist.Integer = app::kPlaylistModeAdded;
        playlist = Wait(app_.Resolve<app::PlaylistRepository>()->SaveAsync(playlist, {}));
        Load(playlist);
        return playlist;
    }
    void Load(const models::ServiceRecordK& playlist)
    {
        ASSERT_TRUE(
            Wait(app_.Resolve<app::AppCoordinator>()->AddOrReloadAsync(playlist, {})).Loaded());
    }

    template <typename TList> std::shared_ptr<TList> NewList()
    {
        auto list = app_.Resolve<TList>();
        Wait(list->InitializeAsync());
        return list;
    }

    static std::vector<std::string> Names(const ContentViewModelC& list)
    {
        std::vector<std::string> names;
        for (const auto& row : list.Items())
            names.push_back(row->Model() ? models::Name(*row->Model()).value_or("") : "-");
        return names;
    }

    app::testing::PlaylistServer server_;
    testing::RegisteredApp app_{{"NewEntriesTitle", "OptionsCancel"}};
};

TEST_F(ContentRefresherTest, AReloadShowsWhatItBroughtInTheListOfEachKind)
{
    server_.Set("/list.m3u", 200, kFirst);
    const auto playlist = AddPlaylist("Home", "/list.m3u");
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ContentViewModelC>()> list;
        // After the first load every entry is new; after the reload only what it added.
        std::vector<std::string> afterAdd;
        std::vector<std::string> afterReload;
    };
    const Case cases[] = {
        {"live",
         [&] { return NewList<KindZeroViewModelC>(); },
         {"News One", "News Two"},
         {"News Three"}},
        {"films",
         [&] { return NewList<KindOneViewModelC>(); },
         {"Night Train"},
         {"Harbour Lights"}},
        {"series", [&] { return NewList<KindTwoViewModelC>(); }, {"Orbit"}, {"Harbour"}},
    };
    std::vector<std::shared_ptr<ContentViewModelC>> open;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened after the load, a list starts from what the load announced.
        open.push_back(c.list());
        EXPECT_EQ(Names(*open.back()), c.afterAdd);
    }

    server_.Set("/list.m3u", 200, kSecond);
    Load(playlist);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Open, a list follows the message of its type on the main thread.
        ASSERT_TRUE(PumpMainUntil([&] { return Names(*open[i]) == cases[i].afterReload; }))
            << ::testing::PrintToString(Names(*open[i]));
        EXPECT_EQ(Names(*cases[i].list()), cases[i].afterReload);
    }

    // A reload that brings nothing new empties them.
    Load(playlist);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(PumpMainUntil([&] { return open[i]->Items().Empty(); }));
    }
}

TEST_F(ContentRefresherTest, EachMessageNamesThePlaylistItCameFrom)
{
    server_.Set("/first.m3u", 200, kFirst);
    server_.Set("/second.m3u", 200, kSecond);
    std::vector<models::ListRefreshMessage> received;
    auto subscription = app_.Resolve<base::Messenger>()->Subscribe<models::ListRefreshMessage>(
        [&](const models::ListRefreshMessage& message) { received.push_back(message); });
    const auto first = AddPlaylist("First", "/first.m3u");
    const auto second = AddPlaylist("Second", "/second.m3u");
    RunMainUntilIdle();
    // One message per content type and load, in the types' order, each scoped to its playlist.
    ASSERT_EQ(received.size(), 6u);
    const std::int32_t types[] = {models::ListRefreshMessage::kLiveList,
                                  models::ListRefreshMessage::kFilmList,
                                  models::ListRefreshMessage::kSeriesList};
    for (std::size_t i = 0; i < received.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].ContentType(), types[i % 3]);
        EXPECT_EQ(received[i].Scope(), i < 3 ? first.Id : second.Id);
    }
    // The second playlist's entries are new although the first has the same addresses.
    EXPECT_EQ(received[3].Keys().size(), 2u);
    auto refresher = app_.Resolve<app::ContentRefresher>();
    EXPECT_EQ(refresher->LatestLoadedPlaylist(), second.Id);
}

TEST_F(ContentRefresherTest, ThePlaylistLoadedLastOffersItsNewEntriesOnItsActionsSheet)
{
    server_.Set("/first.m3u", 200, kFirst);
    server_.Set("/second.m3u", 200, kSecond);
    AddPlaylist("First", "/first.m3u");
    AddPlaylist("Second", "/second.m3u");
    auto playlists = app_.Resolve<PlaylistsViewModel>();
    Wait(playlists->InitializeAsync());
    const auto& tiles = *playlists->Tiles();
    ASSERT_EQ(tiles.Count(), 3u);
    auto dialogs = app_.screen.dialogs;
    auto sheetOffersNew = [&](const PlaylistsViewModel::Tile& tile) {
        dialogs->Clear();
        Wait(playlists->ShowPlaylistActionsCommand()->ExecuteAsync(tile));
        const auto sheets = dialogs->CallsOf(DialogKind::OptionsSheet);
        if (sheets.empty())
            return false;
        const auto& texts = sheets.back().Texts;
        return std::find(texts.begin(), texts.end(), "NewEntriesTitle") != texts.end();
    };
    const auto& second = tiles[0]->Name() == "Second" ? tiles[0] : tiles[1];
    const auto& first = tiles[0]->Name() == "Second" ? tiles[1] : tiles[0];
    EXPECT_FALSE(sheetOffersNew(first));
    ASSERT_TRUE(sheetOffersNew(second));

    dialogs->ScriptSheetChoice("NewEntriesTitle");
    Wait(playlists->ShowPlaylistActionsCommand()->ExecuteAsync(second));
    RunMainUntilIdle();
    // The host, then the three lists as its tabs.
    std::vector<std::type_index> shown;
    std::vector<std::shared_ptr<ContentViewModelC>> lists;
    for (const auto& request : app_.screen.presenter->ShowRequests()) {
        shown.push_back(request.ViewModelType);
        if (auto list = std::dynamic_pointer_cast<ContentViewModelC>(request.Instance))
            lists.push_back(list);
    }
    EXPECT_EQ(shown, (std::vector<std::type_index>{
                         typeid(NewEntriesHostViewModel), typeid(KindZeroViewModelC),
                         typeid(KindOneViewModelC), typeid(KindTwoViewModelC)}));
    // Each tab shows what the second playlist's load brought.
    for (const auto& list : lists)
        EXPECT_TRUE(PumpMainUntil([&] { return list->HasItems(); }));
}

// A load rewrites the entries past the data services; the services that the lists and the
// guide follow hear of it and tell them, so an open favourites list drops the favourite the
// reload took away.
TEST_F(ContentRefresherTest, AnOpenFavouritesListAndTheGuideReadAgainAfterAReload)
{
    server_.Set("/list.m3u", 200, kFirst);
    const auto playlist = AddPlaylist("Home", "/list.m3u");
    auto entries = app_.Resolve<MarkedContentViewModel::ChannelDataService>();
    for (const char* address : {"http://streams.test/news1", "http://streams.test/news2"}) {
        auto entry = Wait(
            app_.Resolve<data::EntryStore>()->FindByTextAsync(std::string(address), std::nullopt));
        ASSERT_TRUE(entry) << address;
        models::IsMarked(*entry) = true;
        Wait(entries->SaveAsync(*entry, {}, true));
    }
    auto favourites = app_.Resolve<KindZeroViewModelD>();
    favourites->ViewCreated();
    favourites->ViewAppearing();
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& row : favourites->Items())
            shown.push_back(row->Model() ? models::Name(*row->Model()).value_or("") : "-");
        return shown;
    };
    ASSERT_TRUE(PumpMainUntil([&] {
        return names() == std::vector<std::string>{"News One", "News Two"};
    })) << ::testing::PrintToString(names());
    int programmeChanges = 0;
    auto countProgrammes = app_.Resolve<data::ProgrammeDataService>()->Changed.Subscribe(
        [&](const void*) { ++programmeChanges; });

    server_.Set("/list.m3u", 200, kSecond);
    Load(playlist);
    EXPECT_TRUE(PumpMainUntil([&] { return names() == std::vector<std::string>{"News One"}; }))
        << ::testing::PrintToString(names());
    EXPECT_GE(programmeChanges, 1) << "the guide, which joins the entries, reads again too";
    favourites->ViewDestroy(mvvm::ViewFinishing::Yes);
}

// A reload keeps each group's key (by its title), so a list opened on a group, which reads the
// group again by its key when the load is announced, shows the group's new rows instead of none.
TEST_F(ContentRefresherTest, AReloadKeepsTheGroupsSoAnOpenGroupListKeepsItsRows)
{
    server_.Set("/list.m3u", 200, kFirst);
    const auto playlist = AddPlaylist("Home", "/list.m3u");
    auto groups = app_.Resolve<data::LocalStore11>();
    const auto groupKeys = [&] {
        std::map<std::string, base::Guid> keys;
        for (const char* title : {"News", "Films", "Orbit", "Harbour"})
            if (auto group = Wait(groups->FindByColumnAsync("Text1", data::SqlValue(title))))
                keys.emplace(title, *group->Id);
        return keys;
    };
    const auto before = groupKeys();
    ASSERT_EQ(before.size(), 3u);
    auto news = app_.Resolve<LiveChannelListViewModel>();
    news->Prepare(ScreenParameter{before.at("News")});
    Wait(news->InitializeAsync());
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& row : news->Items())
            shown.push_back(row->Model() ? models::Name(*row->Model()).value_or("") : "-");
        return shown;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"News One", "News Two"}));

    server_.Set("/list.m3u", 200, kSecond);
    Load(playlist);
    const auto after = groupKeys();
    for (const auto& [title, key] : before)
        EXPECT_EQ(after.at(title), key) << title;
    EXPECT_EQ(after.size(), 4u) << "the new group is stored too";
    EXPECT_TRUE(PumpMainUntil([&] {
        return names() == std::vector<std::string>{"News One", "News Three"};
    })) << ::testing::PrintToString(names());
    news->ViewDestroy(mvvm::ViewFinishing::Yes);
}

} // namespace
} // namespace tavlo::viewmodels
