/*
 * Shows the playlist grid over an in-memory service and checks its tiles, sizes, subtitles, long
 * presses and appear task. A test fills Stored, then Open loads the view model to the end before
 * building the screen, so the tiles are there at the first layout. Later changes to Stored show
 * only after another LoadAsync. The fakes for the appear task and the command count or record
 * calls, which is how a test sees what the screen did.
 */
#include "app/catalogue/playlists/PlaylistsCollectionViewController.h"

#include "CatalogueTestSupport.h"
#include "core/app/texts/TextService.h"
#include "platform/async/SyncWait.h"

#include <stdexcept>

namespace tavlo::catalogue {
namespace {

// Only the playlist query has an answer to give; the other operations finish at once without
// effect.
class StoredPlaylists : public viewmodels::IPlaylistTileServices {
public:
    // Handed out as a copy on each query. Changing it does not raise Changed, so a test has to
    // reload by itself.
    std::vector<viewmodels::PlaylistSummary> Stored;
    async::Task<std::vector<viewmodels::PlaylistSummary>>
    GetPlaylistsAsync(async::CancellationToken) override
    {
        co_return Stored;
    }
    base::Event<>& Changed() override { return changed_; }
    async::Task<void> OpenAsync(models::ServiceRecordK, async::CancellationToken) override
    {
        co_return;
    }
    async::Task<void> ReloadAsync(models::ServiceRecordK, async::CancellationToken) override
    {
        co_return;
    }
    async::Task<std::vector<base::Guid>> GetMarkedEntriesAsync(base::Guid,
                                                               async::CancellationToken) override
    {
        co_return std::vector<base::Guid>{};
    }
    async::Task<void> RemoveMarkedEntryAsync(base::Guid, async::CancellationToken) override
    {
        co_return;
    }
    async::Task<void> DeletePlaylistAsync(base::Guid, async::CancellationToken) override
    {
        co_return;
    }

private:
    base::Event<> changed_;
};

// An appear task whose check fails, as a broken import check would.
class FailingAppearTask : public AppearTaskService {
public:
    // Counts attempts, including those that throw.
    int Checks = 0;
    async::Task<bool> ShouldRunAsync() override
    {
        ++Checks;
        // The co_return after it is not reached, but it makes the function a coroutine: the
        // exception is kept in the task and comes out where the task is awaited, not at the call.
        throw std::runtime_error("appear check failed");
        co_return true;
    }
    async::Task<void> RunAsync(async::CancellationToken) override { co_return; }
};

// Keeps the names of the playlists it was run with. A parameter of another type makes any_cast
// throw, which fails the test.
class RecordingCommand : public mvvm::ICommand {
public:
    std::vector<std::string> Executed;
    bool CanExecute(const std::any&) const override { return true; }
    void Execute(const std::any& parameter) override
    {
        Executed.push_back(
            std::any_cast<std::shared_ptr<viewmodels::PlaylistTileItem>>(parameter)->Name());
    }
};

// Each summary gets a fresh id, so equal names would still be different playlists. The counts read
// as "3 channels · 2 films"; the zero adds nothing to the subtitle.
viewmodels::PlaylistSummary Summary(const char* name)
{
    viewmodels::PlaylistSummary summary;
    summary.Playlist.Id = base::Guid::NewGuid();
    models::PlaylistName(summary.Playlist) = name;
    summary.Counts = {3, 2, 0};
    return summary;
}

class PlaylistsCollectionViewControllerTest : public shell::testing::ScreenTest {
protected:
    // Fill Stored before calling this. Without an appear task the screen gets a null one.
    std::shared_ptr<PlaylistsCollectionViewController>
    Open(std::shared_ptr<AppearTaskService> appear = nullptr)
    {
        vm_ = std::make_shared<viewmodels::PlaylistsViewModel>(loggers_, navigation_, playlists_,
                                                               dialogs_, texts_);
        // Waits for the load, so the screen starts with its final tiles.
        async::SyncWait(vm_->InitializeAsync());
        auto screen = std::make_shared<PlaylistsCollectionViewController>(
            vm_, Services(), std::move(appear), loggers_->CreateLogger("tiles"));
        Show(screen);
        return screen;
    }
    std::shared_ptr<StoredPlaylists> playlists_ = std::make_shared<StoredPlaylists>();
    std::shared_ptr<viewmodels::PlaylistsViewModel> vm_;
};

TEST_F(PlaylistsCollectionViewControllerTest, ShowsAPlaylistTilePerPlaylistAndTheAddTileLast)
{
    playlists_->Stored = {Summary("News"), Summary("Sports")};
    auto screen = Open();
    auto& collection = screen->Collection();
    // Two playlists and the add tile, which therefore sits at index 2.
    ASSERT_EQ(collection.numberOfItemsInSection(0), 3);
    auto* news = dynamic_cast<PlaylistCollectionViewCell*>(collection.cellForItem({0, 0}));
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->TitleLabel().text(), "News");
    EXPECT_EQ(news->SubtitleLabel().text(), "3 channels · 2 films");
    EXPECT_NE(dynamic_cast<AddPlaylistCollectionViewCell*>(collection.cellForItem({0, 2})),
              nullptr);
    // One column on a 390-point phone, tiles 16:9.
    EXPECT_DOUBLE_EQ(screen->Layout().itemSize.width, 390 - 8);
    // 382 * 9 / 16 gives 214.875 points.
    EXPECT_DOUBLE_EQ(screen->Layout().itemSize.height, (390 - 8) * 9.0 / 16);
}

// One loading state with the subtitle expected in each language.
struct TileStateCase {
    std::int32_t state;
    const char* english;
    const char* german;
};

TEST(PlaylistTileSubtitle, TellsTheLoadingStateInTheUsersLanguage)
{
    // State 1 is a failure and 2, 5 and 6 all read as loading. State 0 falls through to the
    // counts, where two channels and no films leave just the channels.
    const std::vector<TileStateCase> cases = {
        {1, "Could not be loaded", "Konnte nicht geladen werden"},
        {2, "Loading…", "Wird geladen…"},
        {5, "Loading…", "Wird geladen…"},
        {6, "Loading…", "Wird geladen…"},
        {0, "2 channels", "2 Sender"},
    };
    const auto texts = app::CreateTextService();
    for (const auto& c : cases) {
        const viewmodels::PlaylistTileItem tile({}, viewmodels::PlaylistTileItem::kPlaylistKind,
                                                {2, 0, 0}, c.state);
        // The culture is switched on the same text service between calls, so the subtitle has to
        // be looked up anew each time.
        texts->SetCulture("en");
        EXPECT_EQ(PlaylistsCollectionViewController::Subtitle(tile, texts.get()), c.english);
        texts->SetCulture("de");
        EXPECT_EQ(PlaylistsCollectionViewController::Subtitle(tile, texts.get()), c.german);
    }
}

TEST_F(PlaylistsCollectionViewControllerTest, ATabletShowsThreeColumnsEitherWay)
{
    playlists_->Stored = {Summary("News"), Summary("Sports")};
    // The phone host is released before the window is resized and given a tablet host; Open then
    // builds the screen in the new surroundings.
    host_.reset();
    window_->setFrame({0, 0, 1180, 820});
    host_ = std::make_unique<ui::WindowRootHost>(*window_, ui::UserInterfaceIdiom::Pad);
    auto screen = Open();
    EXPECT_NEAR(screen->Layout().itemSize.width, 1180.0 / 3 - 8, 1e-9);

    window_->setFrame({0, 0, 1024, 1366});
    Settle();
    // Portrait keeps three columns here, each about 333 points wide.
    EXPECT_NEAR(screen->Layout().itemSize.width, 1024.0 / 3 - 8, 1e-9);
    // Three tiles would be too narrow for their icon and name.
    window_->setFrame({0, 0, 820, 1180});
    Settle();
    // Three columns would leave about 265 points each, so two of 402 are used.
    EXPECT_NEAR(screen->Layout().itemSize.width, 820.0 / 2 - 8, 1e-9);
}

TEST_F(PlaylistsCollectionViewControllerTest, ALongPressActsOnThePlaylistTheTileShowsNow)
{
    playlists_->Stored = {Summary("News"), Summary("Sports")};
    auto screen = Open();
    auto command = std::make_shared<RecordingCommand>();
    // Replaces the screen's own long-press command, so the press is only recorded.
    screen->Source().LongPressCommand = command;
    auto* cell = screen->Collection().cellForItem({0, 0});
    ASSERT_NE(cell, nullptr);

    // The first playlist goes; after the reload the same cell may show another playlist.
    playlists_->Stored.erase(playlists_->Stored.begin());
    // Erasing from Stored alone changes nothing on screen; this load brings the shorter list in.
    async::SyncWait(vm_->LoadAsync());
    window_->layoutIfNeeded();
    auto* shown =
        dynamic_cast<PlaylistCollectionViewCell*>(screen->Collection().cellForItem({0, 0}));
    ASSERT_NE(shown, nullptr);
    // The playlist has to be looked up from the cell at the moment of the press. One remembered
    // from the first layout would give "News".
    screen->Source().LongPressed(*shown);
    EXPECT_EQ(command->Executed, std::vector<std::string>{"Sports"});
}

TEST_F(PlaylistsCollectionViewControllerTest, AFailingAppearTaskIsLoggedAndTheScreenGoesOn)
{
    auto appear = std::make_shared<FailingAppearTask>();
    auto screen = Open(appear);
    // The appear task runs through the main queue, so its failure is logged only after this.
    shell::testing::RunMainUntilIdle();
    EXPECT_EQ(appear->Checks, 1);
    bool logged = false;
    for (const auto& line : loggers_->Lines())
        logged = logged || line.level == base::LogLevel::Error;
    EXPECT_TRUE(logged);
    // Nothing is stored, so the one item is the add tile: the grid works in spite of the failure.
    EXPECT_EQ(screen->Collection().numberOfItemsInSection(0), 1);
}

} // namespace
} // namespace tavlo::catalogue
