/*
 * Runs the playlist tiles on the application's own registrations and a database, then checks the
 * outcome through fresh reads, SQL counts and the recorded dialogs, openings and shown screens. A
 * test first stores its playlists, then loads the tiles, and then acts through the store or the
 * tile commands. Tiles are picked by position, which works because playlists come in name order
 * with the add tile after them. Answers to dialogs must be scripted before the command that asks.
 */
#include "core/viewmodels/stores/PlaylistTileStore.h"
#include "StoredPlaylistsFixture.h"

#include "core/app/playlists/LinkRepository.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/data/Entities.h"
#include "core/data/LocalStore3.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/ListRefreshMessage.h"
#include "core/viewmodels/content/PlaylistsViewModel.h"
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"
#include "core/viewmodels/screens/AddPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"
#include "core/viewmodels/stores/IChannelModelStore.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <typeindex>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;

// The tiles over the playlists the application stores, as the application registers them.
class PlaylistTileStoreTest : public testing::StoredPlaylistsTest {
protected:
    std::shared_ptr<IPlaylistTileServices> Store() { return app_.Resolve<IPlaylistTileServices>(); }

    // Waits for the first load, so callers can index the tiles at once. It does not call
    // ViewAppearing.
    std::shared_ptr<PlaylistsViewModel> LoadedTiles()
    {
        auto vm = app_.Resolve<PlaylistsViewModel>();
        Wait(vm->InitializeAsync());
        return vm;
    }

    // Gives a copy of the first entry with that name in the playlist. It throws when there is
    // none, so a misspelt name fails the test instead of passing on an empty entry.
    models::ChannelModel Entry(const models::ServiceRecordK& playlist, const std::string& name)
    {
        for (auto& entry : Wait(app_.Resolve<data::LocalStore3>()->GetByOwnerAsync(*playlist.Id)))
            if (models::Name(entry) == name)
                return entry;
        throw std::runtime_error("no entry " + name);
    }
};

TEST_F(PlaylistTileStoreTest, EachPlaylistShowsItsEntryCountsByKindAndStateThenTheAddTile)
{
    // Makes sure the interface resolves to the store under test before anything is concluded from
    // its answers.
    ASSERT_NE(std::dynamic_pointer_cast<PlaylistTileStore>(Store()), nullptr);
    // Home is added before Broken but expected after it, which tells name order apart from
    // insertion order.
    AddPlaylist("Home", testing::kHomePlaylist);
    AddPlaylist("Broken", "");

    // In the store's order, by name.
    const auto summaries = Wait(Store()->GetPlaylistsAsync({}));
    ASSERT_EQ(summaries.size(), 2u);
    // The failed load leaves the playlist stored, without content, in the failed state.
    EXPECT_EQ(models::PlaylistName(summaries[0].Playlist), "Broken");
    EXPECT_EQ(summaries[0].Counts, ContentCounts{});
    EXPECT_EQ(summaries[0].State, 1);
    EXPECT_EQ(models::PlaylistName(summaries[1].Playlist), "Home");
    // Three live channels, a film and a series episode.
    EXPECT_EQ(summaries[1].Counts, (ContentCounts{3, 1, 1}));
    EXPECT_EQ(summaries[1].State, 0);

    const auto vm = LoadedTiles();
    const auto& tiles = *vm->Tiles();
    // Two playlists and the add tile make three; the failed playlist keeps its tile.
    ASSERT_EQ(tiles.Count(), 3u);
    EXPECT_EQ(tiles[0]->Name(), "Broken");
    EXPECT_EQ(tiles[0]->State(), 1);
    EXPECT_EQ(tiles[1]->Name(), "Home");
    EXPECT_EQ(tiles[1]->Counts(), (ContentCounts{3, 1, 1}));
    // ChannelCount is the first of the three counts, so 3 out of {3, 1, 1}, not the total of 5.
    EXPECT_EQ(tiles[1]->ChannelCount(), 3);
    EXPECT_TRUE(tiles[2]->IsAddTile());
}

TEST_F(PlaylistTileStoreTest, TheTilesHearOfEveryReloadSaveAndDeletion)
{
    const auto home = AddPlaylist("Home", testing::kHomePlaylist);
    auto store = Store();
    // Atomic, so the handler may count from whichever thread raises the event.
    std::atomic<int> changes{0};
    auto subscription = store->Changed().Subscribe([&] { ++changes; });

    Wait(store->ReloadAsync(home, {}));
    // A reload may raise the event more than once, so only a lower bound is checked and the number
    // becomes the baseline. If the reload raised it three times, the save must bring the count to
    // 4 and the deletion to 5.
    const int afterReload = changes.load();
    EXPECT_GT(afterReload, 0);
    auto renamed = home;
    renamed.Text1 = "Home, renamed";
    // Saved through the repository, not the store, to show that the store also passes on changes
    // made without it.
    Wait(app_.Resolve<app::PlaylistRepository>()->SaveAsync(renamed, {}));
    EXPECT_EQ(changes.load(), afterReload + 1);
    Wait(store->DeletePlaylistAsync(*home.Id, {}));
    EXPECT_EQ(changes.load(), afterReload + 2);
}

TEST_F(PlaylistTileStoreTest, DeletingAPlaylistRemovesItsContentItsMarksAndTheLinksToIt)
{
    const auto home = AddPlaylist("Home", testing::kHomePlaylist);
    // The second playlist is the control: its content and link must survive the deletion of the
    // first.
    const auto away = AddPlaylist("Away", testing::kAwayPlaylist);
    auto marked = Entry(home, "News Two");
    models::IsMarked(marked) = true;
    Wait(app_.Resolve<IChannelModelStore>()->SaveAsync(marked, {}, true));
    auto links = app_.Resolve<data::DataServiceCoordinator>();
    Wait(links->SaveLinkAndTrimAsync(Entry(home, "News One"), {}, std::nullopt, 100));
    Wait(links->SaveLinkAndTrimAsync(Entry(away, "News Three"), {}, std::nullopt, 100));

    // Through the tile's delete, as the user confirms it.
    auto vm = LoadedTiles();
    app_.screen.dialogs->ScriptConfirm(true);
    // Away sorts before Home, so Home is at index 1. The assertion stops the test before the wrong
    // playlist could be deleted.
    ASSERT_EQ(vm->Tiles()->Items()[1]->Name(), "Home");
    Wait(vm->DeletePlaylistAsync(vm->Tiles()->Items()[1], {}));

    const auto records =
        std::string("SELECT COUNT(*) FROM ") + data::StoredRecordD::Table().Name + " WHERE Id = ?";
    // The second value is the number of rows expected in each of the four tables: 0 for the
    // deleted playlist, 1 for the kept one. Checking both catches a deletion that removes too
    // little as well as one that removes too much.
    for (const auto& [playlist, left] :
         std::vector<std::pair<models::ServiceRecordK, std::int64_t>>{{home, 0}, {away, 1}}) {
        SCOPED_TRACE(*models::PlaylistName(playlist));
        EXPECT_EQ(Count(records, *playlist.Id), left);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Channels WHERE OwnerKey = ?", *playlist.Id), left);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Owners WHERE OwnerId = ?", *playlist.Id), left);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PlaylistStates WHERE Id = ?", *playlist.Id), left);
    }
    // The mark is looked up by the entry's own id, which the local copy still holds after the
    // entry's row is gone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Memberships WHERE ItemId = ?", *marked.Id), 0);
    // Two links were saved, one into each playlist, and one may remain.
    const auto kept = Wait(app_.Resolve<app::LinkRepository>()->GetLinksAsync({}));
    ASSERT_EQ(kept.size(), 1u);
    // The tiles follow: the deleted playlist's tile is gone.
    ASSERT_EQ(vm->Tiles()->Count(), 2u);
    EXPECT_EQ(vm->Tiles()->Items()[0]->Name(), "Away");
}

TEST_F(PlaylistTileStoreTest, ChoosingAPlaylistOpensItThroughTheApplicationsOpener)
{
    AddPlaylist("Home", testing::kHomePlaylist);
    auto vm = LoadedTiles();
    // A std::any gives its value back only as the exact type put in, so the tile pointer is passed
    // just as the list holds it.
    Wait(vm->SelectTileCommand()->ExecuteAsync(std::any(vm->Tiles()->Items()[0])));
    ASSERT_EQ(opener_->Opened.size(), 1u);
    EXPECT_EQ(models::PlaylistName(opener_->Opened[0]), "Home");
    // The add tile offers the ways of adding a playlist instead.
    Wait(vm->SelectTileCommand()->ExecuteAsync(std::any(vm->Tiles()->Items()[1])));
    // Still one opening: the add tile goes to the options sheet and never reaches the opener.
    EXPECT_EQ(opener_->Opened.size(), 1u);
    EXPECT_EQ(app_.screen.dialogs->CallsOf(mvvm::RecordingDialogService::Kind::OptionsSheet).size(),
              1u);
}

// The tiles from the registration over a stored playlist: the add tile's four ways each open
// their form, and a playlist's sheet edits it in the edit form and reloads it for real.
TEST_F(PlaylistTileStoreTest, TheTilesAddByEachWayEditAndReloadOverTheStoredPlaylists)
{
    const auto home = AddPlaylist("Home", testing::kHomePlaylist);
    auto vm = LoadedTiles();
    const auto tiles = vm->Tiles()->Items();
    ASSERT_EQ(tiles.size(), 2u);
    auto dialogs = app_.screen.dialogs;
    auto& presenter = *app_.screen.presenter;
    // Drains the main queue first, so a form shown by queued work is counted. With nothing shown
    // it gives the type of void, which matches no form, and so avoids calling back() on an empty
    // list.
    auto shownLast = [&] {
        testing::RunMainUntilIdle();
        return presenter.ShowRequests().empty() ? std::type_index(typeid(void))
                                                : presenter.ShowRequests().back().ViewModelType;
    };
    auto sheetTexts = [&] {
        const auto sheets = dialogs->CallsOf(mvvm::RecordingDialogService::Kind::OptionsSheet);
        return sheets.empty() ? std::vector<std::string>{} : sheets.back().Texts;
    };

    // This first selection only collects the sheet's texts, which then serve as the scripted
    // choices below.
    Wait(vm->SelectTileCommand()->ExecuteAsync(std::any(tiles[1])));
    const auto ways = sheetTexts();
    // The order must match the sheet's, since ways[i] is expected to open forms[i]. The last text,
    // cancel, has no form and is left out of the loop.
    const std::type_index forms[] = {
        typeid(AddPlaylistUrlViewModel), typeid(AddPlaylistXtreamCodesViewModel),
        typeid(AddPlaylistCodeViewModel), typeid(AddPlaylistFreeIptvViewModel)};
    ASSERT_EQ(ways.size(), std::size(forms) + 1) << "four ways and cancel";
    for (std::size_t i = 0; i < std::size(forms); ++i) {
        SCOPED_TRACE(ways[i]);
        dialogs->ScriptSheetChoice(ways[i]);
        Wait(vm->SelectTileCommand()->ExecuteAsync(std::any(tiles[1])));
        EXPECT_EQ(shownLast(), forms[i]);
    }

    dialogs->ScriptSheetChoice("Edit");
    Wait(vm->ShowPlaylistActionsCommand()->ExecuteAsync(std::any(tiles[0])));
    EXPECT_EQ(shownLast(), std::type_index(typeid(EditPlaylistUrlViewModel)));

    // A finished load tells the lists what it brought.
    std::atomic<int> loads{0};
    // Subscribed before the reload is started, so its message cannot be missed.
    auto subscription = app_.Resolve<base::Messenger>()->Subscribe<models::ListRefreshMessage>(
        [&](const models::ListRefreshMessage&) { ++loads; });
    const auto lastLoaded = models::LastLoaded(tiles[0]->Playlist());
    ASSERT_TRUE(lastLoaded.has_value());
    // Without the advance both loads could carry the same time, and the strict comparison at the
    // end would fail.
    app_.clock->Advance(base::TimeSpan::FromMinutes(5));
    dialogs->ScriptSheetChoice("Reload");
    Wait(vm->ShowPlaylistActionsCommand()->ExecuteAsync(std::any(tiles[0])));
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return loads.load() > 0; }));
    const auto summaries = Wait(Store()->GetPlaylistsAsync({}));
    ASSERT_EQ(summaries.size(), 1u);
    // The same id and a single summary show that the reload renewed the playlist in place. Counts
    // of {3, 1, 1} show that the entries were replaced; adding them again would give {6, 2, 2}.
    EXPECT_EQ(summaries[0].Playlist.Id, home.Id);
    EXPECT_EQ(summaries[0].Counts, (ContentCounts{3, 1, 1}));
    const auto reloaded = models::LastLoaded(summaries[0].Playlist);
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_GT(*reloaded, *lastLoaded) << "the reload ran";
}

} // namespace
} // namespace tavlo::viewmodels
