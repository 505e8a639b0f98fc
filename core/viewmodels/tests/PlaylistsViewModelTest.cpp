/*
 * Tests the tiles model by itself, on playlists held in memory and dialogs that record what they
 * were asked. A test fills the fake's lists, opens the model, runs a command and compares what the
 * fake and the dialogs recorded. The fake never raises its change event or edits its stored list
 * on its own, so a test decides when the model hears of a change and what the next load returns.
 */
#include "ViewModelTestFixture.h"

#include "core/viewmodels/content/PlaylistsViewModel.h"

#include <thread>

namespace tavlo::viewmodels {
namespace {

using DialogKind = mvvm::RecordingDialogService::Kind;

// Stored playlists in memory, with the marked entries of each and a record of what was asked.
class FakePlaylists : public IPlaylistTileServices {
public:
    std::vector<PlaylistSummary> Stored;
    // Keyed by playlist id; the entries are the ones the model is expected to remove along with
    // that playlist.
    std::map<base::Guid, std::vector<base::Guid>> MarkedEntries;
    std::vector<base::Guid> RemovedEntries;
    std::vector<base::Guid> Deleted;
    std::vector<std::string> Opened;
    std::vector<std::string> Reloaded;
    // Counts loads, which lets a test tell one reload from two even when the tiles end up the
    // same.
    int Loads = 0;

    async::Task<std::vector<PlaylistSummary>> GetPlaylistsAsync(async::CancellationToken) override
    {
        ++Loads;
        co_return Stored;
    }
    base::Event<>& Changed() override { return changed_; }
    async::Task<void> OpenAsync(models::ServiceRecordK playlist, async::CancellationToken) override
    {
        Opened.push_back(*models::PlaylistName(playlist));
        co_return;
    }
    async::Task<void> ReloadAsync(models::ServiceRecordK playlist,
                                  async::CancellationToken) override
    {
        Reloaded.push_back(*models::PlaylistName(playlist));
        co_return;
    }
    async::Task<std::vector<base::Guid>> GetMarkedEntriesAsync(base::Guid playlist,
                                                               async::CancellationToken) override
    {
        // Indexing the map adds an empty list for an unknown playlist, so one without marks yields
        // no entries instead of failing.
        co_return MarkedEntries[playlist];
    }
    async::Task<void> RemoveMarkedEntryAsync(base::Guid entry, async::CancellationToken) override
    {
        RemovedEntries.push_back(entry);
        co_return;
    }
    // Records the id but leaves Stored alone. A load after a deletion would therefore still return
    // the playlist.
    async::Task<void> DeletePlaylistAsync(base::Guid playlist, async::CancellationToken) override
    {
        Deleted.push_back(playlist);
        co_return;
    }

private:
    base::Event<> changed_;
};

// Each call makes a new id, so summaries stay distinct whatever their names.
PlaylistSummary Summary(const char* name, std::int32_t state = 0)
{
    PlaylistSummary summary;
    summary.Playlist.Id = base::Guid::NewGuid();
    models::PlaylistName(summary.Playlist) = name;
    models::PlaylistAddress(summary.Playlist) = std::string("http://127.0.0.1/") + name;
    summary.Counts = {12, 4, 7};
    summary.State = state;
    return summary;
}

class PlaylistsViewModelTest : public testing::ViewModelTest {
protected:
    // Mirrors a screen being shown: the tiles are loaded first, then ViewAppearing makes the model
    // follow the change event.
    std::shared_ptr<PlaylistsViewModel> Open()
    {
        auto vm = std::make_shared<PlaylistsViewModel>(loggers_, navigation_, playlists_, dialogs_,
                                                       texts_);
        Wait(vm->InitializeAsync());
        vm->ViewAppearing();
        return vm;
    }
    // Texts of the latest sheet only, or an empty list when none was shown.
    std::vector<std::string> SheetTexts() const
    {
        const auto sheets = dialogs_->CallsOf(DialogKind::OptionsSheet);
        return sheets.empty() ? std::vector<std::string>{} : sheets.back().Texts;
    }
    std::shared_ptr<FakePlaylists> playlists_ = std::make_shared<FakePlaylists>();
};

TEST_F(PlaylistsViewModelTest, ShowsOneTilePerPlaylistAndTheAddTileLast)
{
    playlists_->Stored = {Summary("News"), Summary("Sports")};
    auto vm = Open();
    const auto& tiles = *vm->Tiles();
    ASSERT_EQ(tiles.Count(), 3u);
    EXPECT_EQ(tiles[0]->Name(), "News");
    EXPECT_EQ(tiles[1]->Name(), "Sports");
    EXPECT_EQ(tiles[1]->Counts(), (ContentCounts{12, 4, 7}));
    EXPECT_TRUE(tiles[2]->IsAddTile());
    EXPECT_EQ(tiles[2]->Kind(), 1);
    EXPECT_EQ(tiles[2]->Playlist().Id, base::Guid());

    // With no playlists left, a further load must still produce the add tile.
    playlists_->Stored.clear();
    Wait(vm->LoadAsync());
    ASSERT_EQ(vm->Tiles()->Count(), 1u);
    EXPECT_TRUE((*vm->Tiles())[0]->IsAddTile());
}

TEST_F(PlaylistsViewModelTest, SelectingTheAddTileOffersTheWaysOfAddingAndAPlaylistTileOpensIt)
{
    // State 5 stands for a playlist that is loading. The tiles are News, Busy and the add tile, at
    // indexes 0, 1 and 2.
    playlists_->Stored = {Summary("News"), Summary("Busy", 5)};
    auto vm = Open();
    const auto tiles = vm->Tiles()->Items();
    Wait(vm->SelectTileCommand()->ExecuteAsync(std::any(tiles[2])));
    EXPECT_EQ(SheetTexts(),
              (std::vector<std::string>{"By address", "Xtream Codes account", "By playlist code",
                                        "Free playlists", "Cancel"}));
    Wait(vm->SelectTileCommand()->ExecuteAsync(std::any(tiles[0])));
    EXPECT_EQ(playlists_->Opened, std::vector<std::string>{"News"});
    // CanExecute is asked for this one tile; the command depends on its argument and stays
    // available for the others.
    EXPECT_FALSE(vm->SelectTileCommand()->CanExecute(std::any(tiles[1])))
        << "a playlist that is loading cannot be opened yet";
}

TEST_F(PlaylistsViewModelTest, TheActionsFollowThePlaylistsState)
{
    playlists_->Stored = {Summary("News"), Summary("Busy", 5)};
    auto vm = Open();
    const auto tiles = vm->Tiles()->Items();
    Wait(vm->ShowPlaylistActionsCommand()->ExecuteAsync(std::any(tiles[0])));
    EXPECT_EQ(SheetTexts(),
              (std::vector<std::string>{"Edit", "Reload", "Automatic reload", "Delete", "Cancel"}));
    Wait(vm->ShowPlaylistActionsCommand()->ExecuteAsync(std::any(tiles[1])));
    // While the playlist loads, Edit and Reload drop out, but its reload settings and deletion
    // stay on offer.
    EXPECT_EQ(SheetTexts(), (std::vector<std::string>{"Automatic reload", "Delete", "Cancel"}));

    // The recorder still holds the two sheets shown above, so without clearing it the check for
    // none would fail.
    dialogs_->Clear();
    Wait(vm->ShowPlaylistActionsCommand()->ExecuteAsync(std::any(tiles[2])));
    EXPECT_TRUE(dialogs_->CallsOf(DialogKind::OptionsSheet).empty())
        << "the add tile has no actions";
}

TEST_F(PlaylistsViewModelTest, DeletingRemovesTheEntriesTheStoreNamesForThatPlaylistThenThePlaylist)
{
    auto news = Summary("News");
    auto sports = Summary("Sports");
    const auto newsEntries = std::vector{base::Guid::NewGuid(), base::Guid::NewGuid()};
    playlists_->MarkedEntries[*news.Playlist.Id] = newsEntries;
    // Sports has a marked entry too, so removing marks without regard to the playlist would show
    // up in the comparison below.
    playlists_->MarkedEntries[*sports.Playlist.Id] = {base::Guid::NewGuid()};
    playlists_->Stored = {news, sports};
    auto vm = Open();
    auto tile = (*vm->Tiles())[0];

    // A refused confirmation must leave everything as it was: nothing deleted, and two playlists
    // plus the add tile still shown.
    dialogs_->ScriptConfirm(false);
    Wait(vm->DeletePlaylistAsync(tile, {}));
    EXPECT_TRUE(playlists_->Deleted.empty());
    EXPECT_EQ(vm->Tiles()->Count(), 3u);

    dialogs_->ScriptConfirm(true);
    Wait(vm->DeletePlaylistAsync(tile, {}));
    // Comparing whole lists checks the order of removal and that no entry of Sports was touched.
    EXPECT_EQ(playlists_->RemovedEntries, newsEntries);
    EXPECT_EQ(playlists_->Deleted, std::vector<base::Guid>{*news.Playlist.Id});
    // The fake still stores News, so a plain reload would give three tiles. Two means the model
    // itself took the tile out.
    ASSERT_EQ(vm->Tiles()->Count(), 2u);
    EXPECT_EQ((*vm->Tiles())[0]->Name(), "Sports");
}

TEST_F(PlaylistsViewModelTest, AChangeFromAnotherThreadReloadsTheTilesOnTheMainThreadOnly)
{
    playlists_->Stored = {Summary("News")};
    auto vm = Open();
    vm->ViewAppearing(); // shown twice: still one handler
    // Taken after both ViewAppearing calls, so only loads caused by the event are counted from
    // here.
    const int loadsBefore = playlists_->Loads;
    playlists_->Stored.push_back(Summary("Sports"));

    std::thread store([this] { playlists_->Changed().Raise(); });
    // Joining ends the raising thread before the tiles are read, and the main loop has not run
    // since. The count is therefore still 2, News and the add tile, even though the event has been
    // raised.
    store.join();
    EXPECT_EQ(vm->Tiles()->Count(), 2u) << "nothing changes off the main thread";

    EXPECT_TRUE(testing::RunMainUntil([&] { return vm->Tiles()->Count() == 3u; }));
    // One event, one load: a second handler left by the repeated ViewAppearing could have made it
    // two.
    EXPECT_EQ(playlists_->Loads, loadsBefore + 1);

    vm->ViewDisappeared();
    playlists_->Changed().Raise();
    // Draining the queue gives a reload queued by mistake the chance to run and be counted before
    // the check.
    testing::RunMainUntilIdle();
    EXPECT_EQ(playlists_->Loads, loadsBefore + 1) << "a hidden screen does not reload";
}

} // namespace
} // namespace tavlo::viewmodels
