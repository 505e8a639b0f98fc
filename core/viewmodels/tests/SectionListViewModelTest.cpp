/*
 * Follows a playlist from loading to the address that gets opened. The fixture serves it from a
 * loopback server, stores and loads it, and resolves section lists that read the result. Opening a
 * section runs the list's command, and the next screen's view model is taken from the requests the
 * presenter recorded. Selecting a channel or episode there publishes an open request, which the
 * fixture's subscription collects. Part of this work finishes on the main loop, so tests pump it
 * before they read rows or requests, and they add the playlist before creating a section list.
 */
#include "core/viewmodels/sections/SectionListViewModel.h"
#include "RegisteredAppFixture.h"

#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/models/ChannelModelFields.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "core/viewmodels/sections/SectionListViewModels.h"
#include "core/viewmodels/services/OpenRequestPublisher.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace tavlo::viewmodels {
namespace {

using tavlo::testing::PumpMainUntil;
using testing::RunMainUntilIdle;
using testing::Wait;

// The entries name no kind, and the tests expect it to follow from the address: /movie/ gives
// films, /series/ gives series, the others are live. Orbit's episodes are listed out of order and
// Harbour shares their group, so ordering by season and splitting by series cannot come from the
// input by chance.
constexpr const char* kPlaylist =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-id=\"news.one\" group-title=\"News\",News One\n"
    "http://streams.test/news1\n"
    "#EXTINF:-1 tvg-id=\"news.two\" group-title=\"News\",News Two\n"
    "http://streams.test/news2\n"
    "#EXTINF:-1 tvg-id=\"sport.one\" group-title=\"Sport\",Sport One\n"
    "http://streams.test/sport1\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Films\",Night Train\n"
    "http://streams.test/movie/night.mp4\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Orbit\",Orbit S02E01\n"
    "http://streams.test/series/orbit-2-1.mkv\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Orbit\",Orbit S01E02\n"
    "http://streams.test/series/orbit-1-2.mkv\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Orbit\",Orbit S01E01\n"
    "http://streams.test/series/orbit-1-1.mkv\n"
    "#EXTINF:-1 tvg-id=\"\" group-title=\"Orbit\",Harbour S01E01\n"
    "http://streams.test/series/harbour-1-1.mkv\n";

// The section lists and the channel lists they open, resolved from the application's own
// registration over a playlist the real coordinator added from a loopback server.
class SectionListViewModelTest : public ::testing::Test {
protected:
    SectionListViewModelTest()
    {
        // The application has to be built before anything is resolved. Subscribing here, ahead of
        // any test body, means no open request goes unrecorded.
        app_.Build();
        openSubscription_ = app_.Resolve<base::Messenger>()->Subscribe<OpenItemMessage>(
            [this](const OpenItemMessage& message) { opened_.push_back(message.Request()); });
    }

    models::ServiceRecordK AddPlaylist()
    {
        // The server must hold the list before AddOrReloadAsync asks for it.
        server_.Set("/list.m3u", 200, kPlaylist);
        models::ServiceRecordK playlist;
        playlist.Text1 = "Home";
        playlist.Text3 = server_.Address("/list.m3u");
        playlist.Integer = app::kPlaylistModeAdded;
        // The record that SaveAsync returns replaces the local one, and loading continues with it.
        // Tests compare its Id with the ParentId of the sections, so the caller must get this
        // record and not the one filled in above.
        playlist = Wait(app_.Resolve<app::PlaylistRepository>()->SaveAsync(playlist, {}));
        Wait(app_.Resolve<app::AppCoordinator>()->AddOrReloadAsync(playlist, {}));
        return playlist;
    }

    template <typename TList> std::shared_ptr<TList> NewSections()
    {
        auto list = app_.Resolve<TList>();
        // Prepare comes before InitializeAsync, which does the loading. The empty parameter opens
        // the list without any particular scope.
        list->Prepare(std::optional<ScreenParameter>{});
        Wait(list->InitializeAsync());
        return list;
    }

    // The rows of a section list: name and count.
    static std::vector<std::pair<std::string, std::int32_t>> Rows(const SectionListViewModel& list)
    {
        std::vector<std::pair<std::string, std::int32_t>> rows;
        // A row without a count becomes -1, which cannot be mistaken for a group that holds zero
        // entries.
        for (const auto& item : list.Sections())
            rows.emplace_back(item->Name(), item->Count().value_or(-1));
        return rows;
    }

    template <typename TList> static std::vector<std::string> Names(const TList& list)
    {
        std::vector<std::string> names;
        // A row without a model reads "-" and a model without a name reads as empty text, so the
        // two failures look different in a comparison.
        for (const auto& row : list.Items())
            names.push_back(row->Model() ? models::Name(*row->Model()).value_or("") : "-");
        return names;
    }

    // Opens the section called `name` and answers the screen it showed, loaded.
    template <typename TScreen>
    std::shared_ptr<TScreen> Open(SectionListViewModel& list, const std::string& name)
    {
        for (const auto& item : list.Sections())
            if (item->Name() == name)
                Wait(list.OpenSectionCommand()->ExecuteAsync(std::any(item)));
        // The newest request is last. Null is answered when nothing was shown or the newest screen
        // is of another type, so callers assert the result before using it. Emptiness is tested
        // first because back() needs an element.
        const auto& shown = app_.screen.presenter->ShowRequests();
        if (shown.empty() || shown.back().ViewModelType != std::type_index(typeid(TScreen)))
            return nullptr;
        auto screen = std::dynamic_pointer_cast<TScreen>(shown.back().Instance);
        // Lets the work that the new screen has queued on the main loop finish before the caller
        // looks at it.
        RunMainUntilIdle();
        return screen;
    }

    std::vector<OpenRequest> Opened()
    {
        // Drains the main loop first, so that a request still waiting there is part of the
        // returned copy.
        RunMainUntilIdle();
        return opened_;
    }

    // Declared ahead of the application and therefore destroyed after it, so the server is still
    // there while the application is torn down.
    app::testing::PlaylistServer server_;
    // The tests expect these keys back as the texts themselves, for example the title
    // "LiveTvTitle".
    testing::RegisteredApp app_{{"LiveTvTitle", "MoviesTitle", "SeriesTitle", "SheetOption1",
                                 "SheetOption4", "SheetOption5", "OptionsCancel"}};
    // Must stay above the subscription: members are destroyed in reverse order, so the handler
    // that appends here goes first.
    std::vector<OpenRequest> opened_;
    base::Subscription openSubscription_;
};

TEST_F(SectionListViewModelTest, EachKindListsTheGroupsHoldingItsEntriesWithTheirCounts)
{
    AddPlaylist();
    using Table = std::vector<std::pair<std::string, std::int32_t>>;
    auto live = NewSections<KindZeroViewModelF>();
    auto films = NewSections<KindOneViewModelF>();
    auto series = NewSections<KindTwoViewModelF>();
    EXPECT_EQ(Rows(*live), (Table{{"News", 2}, {"Sport", 1}}));
    EXPECT_EQ(Rows(*films), (Table{{"Films", 1}}));
    // The count is of entries, not of series: three Orbit episodes and one Harbour episode make 4,
    // although the opened section shows two rows.
    EXPECT_EQ(Rows(*series), (Table{{"Orbit", 4}}));
    EXPECT_EQ(live->Title(), "LiveTvTitle");
    EXPECT_EQ(films->Title(), "MoviesTitle");
    EXPECT_EQ(series->Title(), "SeriesTitle");
    for (const auto& item : live->Sections())
        EXPECT_FALSE(item->IsSkipped());
    // Loading again lists each group once.
    Wait(live->ReloadAsync());
    // The count covers the whole list, so a reload that appended its groups to the old ones would
    // give 2 here.
    EXPECT_EQ(std::count_if(live->Sections().begin(), live->Sections().end(),
                            [](const auto& item) { return item->Name() == "News"; }),
              1);
}

TEST_F(SectionListViewModelTest, ALiveSectionOpensItsChannelsWhichPlayAndAreMarked)
{
    const auto playlist = AddPlaylist();
    auto sections = NewSections<KindZeroViewModelF>();
    auto parent = Open<LiveChannelsParentViewModel>(*sections, "News");
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->SectionTitle(), "News");
    ASSERT_TRUE(parent->Section());
    // The section leads back to its playlist through ParentId, which must be the Id given on
    // saving.
    EXPECT_EQ(parent->Section()->ParentId, playlist.Id);
    auto list = parent->ListViewModel();
    // The channel list fills after its parent is shown. Waiting for both rows makes the indexing
    // below valid.
    ASSERT_TRUE(PumpMainUntil([&] { return list->Items().Count() == 2; }));
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"News One", "News Two"}));
    EXPECT_EQ(list->SectionTitle(), "News");

    Wait(list->ItemSelectedCommand()->ExecuteAsync(std::any(list->Items()[1])));
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Address, "http://streams.test/news2");

    // The sheet marks, and then unmarks, the row.
    auto row = list->Items()[0];
    Wait(list->ItemOptionsCommand()->ExecuteAsync(std::any(row)));
    auto sheets = app_.screen.dialogs->CallsOf(mvvm::RecordingDialogService::Kind::OptionsSheet);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Texts,
              (std::vector<std::string>{"SheetOption1", "SheetOption4", "OptionsCancel"}));
    // The sheet is only recorded, so the test calls the marking itself. The following sheet shows
    // that the model changed, with SheetOption5 in the place of SheetOption4.
    Wait(list->MarkItemAsync(row));
    EXPECT_TRUE(models::IsMarked(*row->Model()));
    Wait(list->ItemOptionsCommand()->ExecuteAsync(std::any(row)));
    sheets = app_.screen.dialogs->CallsOf(mvvm::RecordingDialogService::Kind::OptionsSheet);
    EXPECT_EQ(sheets.back().Texts,
              (std::vector<std::string>{"SheetOption1", "SheetOption5", "OptionsCancel"}));
    Wait(list->UnmarkItemAsync(row));
    EXPECT_FALSE(models::IsMarked(*row->Model()));

    // A row that lost its model gets no sheet.
    row->SetModel(nullptr);
    // `sheets` still holds the calls read before the model was dropped, so an equal size means
    // that no further sheet was shown.
    Wait(list->ItemOptionsCommand()->ExecuteAsync(std::any(row)));
    EXPECT_EQ(app_.screen.dialogs->CallsOf(mvvm::RecordingDialogService::Kind::OptionsSheet).size(),
              sheets.size());

    // A pull reloads: the loading state runs from reloading to done.
    std::vector<std::int32_t> states;
    // The handler notes the state at each announcement, so a missing, repeated or swapped
    // announcement changes the recorded list and not just its final value.
    auto watch = list->PropertyChanged().Subscribe([&](const std::string& name) {
        if (name == "LoadingState")
            states.push_back(list->LoadingState());
    });
    Wait(list->RefreshCommand()->ExecuteAsync());
    EXPECT_EQ(states, (std::vector<std::int32_t>{1, 2}));
    // The reload must replace the rows: appending would give four.
    EXPECT_EQ(list->Items().Count(), 2u);
    parent->ViewDestroy(mvvm::ViewFinishing::Yes);
}

TEST_F(SectionListViewModelTest, AFilmSectionOpensItsFilmsTitledWithTheSection)
{
    AddPlaylist();
    auto sections = NewSections<KindOneViewModelF>();
    auto films = Open<FilmListViewModel>(*sections, "Films");
    ASSERT_TRUE(films);
    ASSERT_TRUE(PumpMainUntil([&] { return films->Items().Count() == 1; }));
    EXPECT_EQ(Names(*films), std::vector<std::string>{"Night Train"});
    EXPECT_EQ(films->SectionTitle(), "Films");
    // The secondary list opens the same section in the plain film list.
    auto plain = NewSections<KindOneSecondaryViewModelF>();
    // Open compares exact types, so a film list of any other class, even a derived one, would come
    // back as null and fail here.
    EXPECT_TRUE(Open<KindOneContentListViewModel>(*plain, "Films"));
}

TEST_F(SectionListViewModelTest, ASeriesShowsOnceAndOpensItsEpisodesBySeasonWhichPlay)
{
    AddPlaylist();
    auto sections = NewSections<KindTwoViewModelF>();
    auto series = Open<SeriesListViewModel>(*sections, "Orbit");
    ASSERT_TRUE(series);
    // The section's four entries collapse into two rows, one per series. Orbit leads because it
    // appears first in the playlist; alphabetical order would put Harbour first.
    ASSERT_TRUE(PumpMainUntil([&] { return series->Items().Count() == 2; }));
    EXPECT_EQ(Names(*series), (std::vector<std::string>{"Orbit", "Harbour"}));

    Wait(series->ItemSelectedCommand()->ExecuteAsync(std::any(series->Items()[0])));
    // Opening the section has already recorded one request, so back() has an element. The type
    // check then proves that the newest is the episodes screen.
    const auto& shown = app_.screen.presenter->ShowRequests();
    ASSERT_EQ(shown.back().ViewModelType, std::type_index(typeid(EpisodesViewModel)));
    auto episodes = std::dynamic_pointer_cast<EpisodesViewModel>(shown.back().Instance);
    ASSERT_TRUE(episodes);
    ASSERT_TRUE(PumpMainUntil([&] { return episodes->Items().Count() == 3; }));
    EXPECT_EQ(episodes->SeriesTitle(), "Orbit");
    // A row with no season or episode number yields -1 and so cannot match an expected pair.
    std::vector<std::pair<int, int>> order;
    for (const auto& row : episodes->Items())
        order.emplace_back(models::SeasonNumber(*row->Model()).value_or(-1),
                           models::EpisodeNumber(*row->Model()).value_or(-1));
    // The playlist lists S02E01, S01E02, S01E01, so this order comes only from sorting by season
    // and then by episode.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}}));

    // After sorting, index 2 is S02E01, the entry that came first in the playlist. Its address
    // proves that selection follows the shown order.
    Wait(episodes->ItemSelectedCommand()->ExecuteAsync(std::any(episodes->Items()[2])));
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Address, "http://streams.test/series/orbit-2-1.mkv");

    Wait(episodes->CloseCommand()->ExecuteAsync());
    EXPECT_TRUE(app_.screen.WasClosed(episodes));
}

} // namespace
} // namespace tavlo::viewmodels
