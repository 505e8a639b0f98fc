// The library as a user goes through it: the films grid from the side menu, scrolled; a film's
// detail; marking it a favourite and finding it in the favourites and the recents (both from the
// menu); downloading it and seeing it finished in the downloads; sharing the file; a series'
// episodes. The films come from a playlist on a loopback server made of the demo's own clip and
// poster, so that the grid has enough posters to scroll and the download has an HTTP source.

#include "AppDriver.h"
#include "LoopbackMedia.h"
#include "app/catalogue/LibraryScreens.h"
#include "app/catalogue/detail/VodChannelActionsTableViewCell.h"
#include "app/catalogue/detail/VodChannelCloseTableViewCell.h"
#include "app/catalogue/detail/VodChannelDetailViewController.h"
#include "app/catalogue/downloads/MovieDownloadCollectionViewCell.h"
#include "app/catalogue/downloads/MovieDownloadsViewController.h"
#include "app/catalogue/library/LibraryPosterCell.h"
#include "app/catalogue/library/LibraryTabViewController.h"
#include "app/catalogue/recents/LibraryPosterGridViewController.h"
#include "app/channels/episodes/SeasonHeaderView.h"
#include "app/channels/episodes/TvSerieChannelEpisodesViewController.h"
#include "app/channels/images/CachedImageView.h"
#include "app/channels/player/TavloFullscreenPlayerViewController.h"
#include "app/channels/player/TavloMiniPlayerView.h"
#include "app/channels/posters/PosterGridViewController.h"
#include "app/channels/posters/VodChannelCollectionViewCell.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/sidebar/MenuViewController.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "app/shell/style/PaletteService.h"
#include "core/models/ChannelModelFields.h"
#include "core/models/DownloadModelFields.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/sections/ChannelListViewModels.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "core/viewmodels/stores/IDownloadLookup.h"
#include "platform/async/FireAndForget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/ShareSheet.h"
#include "platform/ui/lists/CollectionView.h"
#include "player/AppPlayerViewModel.h"
#include "player/PlayerEngine.h"
#include "player/views/PlayerActionView.h"
#include "player/views/PlayerVideoView.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace tavlo {
namespace {

namespace fs = std::filesystem;

constexpr int kFilmCount = 40;

std::string FilmName(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "Loopback Film %02d", number);
    return name;
}

// The loopback playlist: a live channel, forty films of the demo's clip and poster, and the
// demo's series.
class LibraryMedia {
public:
    LibraryMedia()
    {
        const fs::path demo = TAVLO_SOURCE_DIR "/apps/tavlo/demo";

        media.ServeFile("/posters/orbit.png", demo / "posters/orbit.png");
        std::ostringstream playlist;
        playlist << "#EXTM3U\n";
        // A live channel, so that the first screen, the live sections, has a row.
        media.ServeFile("/live/news.ts", demo / "live/news.ts");
        playlist << "#EXTINF:-1 tvg-name=\"Loopback News\" group-title=\"News\",Loopback News\n"
                 << media.Address("/live/news.ts") << "\n";
        for (int number = 1; number <= kFilmCount; ++number) {
            // Each film has a poster address of its own, as in a real catalogue.
            const auto poster = "/posters/film-" + std::to_string(number) + ".png";
            media.ServeFile(poster, demo / "posters/northern-lights.png");
            // And a stream of its own (the demo's clip under the film's own address): entries
            // are told apart by their stream, as in a real catalogue.
            const auto stream = "/films/film-" + std::to_string(number) + ".mp4";
            media.ServeFile(stream, demo / "films/northern-lights.mp4");
            playlist << "#EXTINF:-1 tvg-name=\"" << FilmName(number) << "\" tvg-logo=\""
                     << media.Address(poster) << "\" group-title=\"Feature Films\","
                     << FilmName(number) << " (2024)\n"
                     << media.Address(stream) << "\n";
        }
        for (int episode = 1; episode <= 3; ++episode) {
            const std::string file = "/series/orbit-s01e0" + std::to_string(episode) + ".mp4";
            media.ServeFile(file, demo / ("series" + file.substr(7)));
            playlist << "#EXTINF:-1 tvg-name=\"Orbit S01E0" << episode << "\" tvg-logo=\""
                     << media.Address("/posters/orbit.png")
                     << "\" group-title=\"Orbit\",Orbit S01E0" << episode << "\n"
                     << media.Address(file) << "\n";
        }
        media.ServeText("/library.m3u", playlist.str(), "audio/x-mpegurl");
    }

    flow::LoopbackMedia media;
};

using FilmsGrid = channels::PosterGridViewController<viewmodels::FilmListViewModel>;
using SeriesGrid = channels::PosterGridViewController<viewmodels::SeriesListViewModel>;
using Episodes = channels::TvSerieChannelEpisodesViewController<viewmodels::EpisodesViewModel>;
using Menu = shell::MenuViewController<shell::AppMenuViewModel>;
using PlayerScreen = channels::TavloFullscreenPlayerViewController<player::AppPlayerViewModel>;

// The colour of the middle of the loopback films' poster (the demo's "Northern Lights" poster, a
// blue to green gradient); the drawn empty poster has none of it.
const ui::Color kPosterTeal{26 / 255.0, 168 / 255.0, 160 / 255.0, 1};

// Opens the side menu and chooses the entry titled `title`.
void OpenFromMenu(flow::AppDriver& app, const std::string& title)
{
    ASSERT_TRUE(app.OpenFromMenu(title)) << app.Screenshot("menu-" + title).Path() << " "
                                         << ::testing::PrintToString(app.TextsOnScreen());
}

// The views of type T on screen, in drawing order.
template <typename T> std::vector<T*> OnScreenViews(const flow::AppDriver& app)
{
    std::vector<T*> shown;
    for (auto* view : app.Views<T>())
        if (app.IsOnScreen(*view))
            shown.push_back(view);
    return shown;
}

std::vector<channels::VodChannelCollectionViewCell*> PostersOnScreen(const flow::AppDriver& app)
{
    return OnScreenViews<channels::VodChannelCollectionViewCell>(app);
}

// The library poster on screen titled `title`, or null.
template <typename TCell>
TCell* LibraryPosterTitled(const flow::AppDriver& app, const std::string& title)
{
    for (auto* cell : OnScreenViews<TCell>(app))
        if (cell->Placeholder->PosterText() == title)
            return cell;
    return nullptr;
}

// Reads the stored state of the download under `key` into `*state` (-1 when none is stored).
async::Task<void> ReadStoredState(std::shared_ptr<viewmodels::IDownloadLookup> downloads,
                                  std::string key, std::shared_ptr<int> state)
{
    auto found = co_await downloads->GetByKeyAsync(key, {});
    *state = found ? found->State : -1;
}

class LibraryFlowTest : public ::testing::Test {
protected:
    void Start()
    {
        flow::AppDriverOptions options;
        options.playlist = library.media.Address("/library.m3u");
        app = std::make_unique<flow::AppDriver>(options);
        ASSERT_TRUE(app->WaitForRootScreen()) << app->DescribeTree();
    }

    // The films grid from the menu: the films' sections open their first section beside
    // them on a tablet. Waits until the posters on screen are loaded.
    FilmsGrid* OpenFilms()
    {
        OpenFromMenu(*app, "Films");
        // The sections' rows fade in; a tablet may have opened the first section already.
        app->Advance(1.0);
        if (!app->Controller<FilmsGrid>()) {
            EXPECT_TRUE(app->ClickText("Feature Films"))
                << ::testing::PrintToString(app->TextsOnScreen());
        }
        FilmsGrid* grid = nullptr;
        EXPECT_TRUE(app->WaitUntil([&] {
            grid = app->Controller<FilmsGrid>();
            return grid && grid->isViewLoaded() && PostersOnScreen(*app).size() >= 8;
        })) << app->DescribeTree();
        return grid;
    }

    // Waits until every poster cell on screen shows its picture from the loopback server.
    bool WaitForPosterPictures()
    {
        return app->WaitUntil([&] {
            const auto cells = PostersOnScreen(*app);
            return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](auto* cell) {
                return cell->PosterView().ShowsImage();
            });
        });
    }

    // Every poster cell on screen draws the film's picture: the poster's teal covers a good
    // part of each cell, and the drawn empty poster under it has gone.
    void ExpectPostersDrawn(const flow::ScreenImage& image) const
    {
        for (auto* cell : PostersOnScreen(*app)) {
            const auto frame = app->VisibleFrame(*cell);
            // The columns fit the grid's width: no poster is cut at the side.
            EXPECT_NEAR(frame.width(), cell->bounds().size.width, 1)
                << "a poster cut at the side at " << frame.minX() << " in " << image.Path();
            // A cell cut by the screen's edge shows too little of its poster to judge.
            if (frame.height() < cell->bounds().size.height - 1)
                continue;
            EXPECT_TRUE(cell->EmptyPosterView().isHidden());
            EXPECT_GT(double(image.PixelsNear(kPosterTeal, 45, frame)),
                      0.15 * frame.width() * frame.height())
                << "no poster picture in a cell at " << frame.minX() << "," << frame.minY()
                << " of " << image.Path();
        }
    }

    // From the films grid on screen, a click on its first poster; answers the detail shown.
    catalogue::VodChannelDetailViewController* OpenFirstFilm()
    {
        // The grid slides in as the menu closes: a click during that lands beside the poster.
        app->Advance(1.0);
        auto posters = PostersOnScreen(*app);
        EXPECT_FALSE(posters.empty());
        if (posters.empty())
            return nullptr;
        app->Click(*posters.front());
        catalogue::VodChannelDetailViewController* detail = nullptr;
        EXPECT_TRUE(app->WaitUntil([&] {
            detail = app->Controller<catalogue::VodChannelDetailViewController>();
            return detail && detail->isViewLoaded() && app->IsOnScreen(detail->view()) &&
                   detail->Source().ActionsCell();
        })) << app->DescribeTree();
        app->Advance(1.0);
        return detail;
    }

    std::string FilmTitle(const catalogue::VodChannelDetailViewController& detail) const
    {
        const auto& item = detail.ViewModel()->Item();
        return item ? item->DisplayTitle().value_or("") : std::string();
    }

    // Waits for the full-screen player and checks it plays `address`.
    void ExpectPlaying(const std::string& address)
    {
        std::shared_ptr<player::AppPlayerViewModel> player;
        ASSERT_TRUE(app->WaitUntil([&] {
            player = app->Resolve<player::AppPlayerViewModel>();
            return player && player->CurrentRequest() && app->Controller<PlayerScreen>();
        })) << app->DescribeTree();
        ASSERT_TRUE(player->CurrentRequest()->Address);
        EXPECT_EQ(*player->CurrentRequest()->Address, address);
    }

    void CloseDetail()
    {
        auto* close = app->OnScreen<catalogue::VodChannelCloseTableViewCell>();
        ASSERT_NE(close, nullptr) << app->DescribeTree();
        app->Click(*close->CloseButton);
        ASSERT_TRUE(app->WaitUntil([&] {
            return !app->Controller<catalogue::VodChannelDetailViewController>();
        })) << app->DescribeTree();
        app->Advance(0.5);
    }

    // The full-screen player's close button: a click on the video shows the controls first.
    void ClosePlayer()
    {
        const auto size = app->Root().bounds().size;
        app->Click(ui::Point{size.width / 2, size.height / 2});
        player::PlayerActionView* actions = nullptr;
        ASSERT_TRUE(app->WaitUntil(
            [&] {
                actions = app->OnScreen<player::PlayerActionView>();
                return actions && app->IsOnScreen(actions->LeftButton());
            },
            300))
            << app->Screenshot("no-close-button").Path();
        app->Click(actions->LeftButton());
        ASSERT_TRUE(app->WaitUntil([&] { return app->Controller<PlayerScreen>() == nullptr; }, 300))
            << app->Screenshot("player-not-closed").Path();
    }

    // Drops the mini player outside the window, which stops it, so that the rest of the flow
    // does not share the machine with the video.
    void DropTheMiniPlayer()
    {
        auto* mini = app->OnScreen<channels::TavloMiniPlayerView>();
        if (!mini)
            return;
        const auto frame = app->VisibleFrame(*mini);
        app->Drag({frame.midX(), frame.midY()},
                  {frame.midX(), app->Root().bounds().height() + 300});
        app->WaitUntil([&] { return !app->OnScreen<channels::TavloMiniPlayerView>(); }, 120);
    }

    // The tab screen of the library shown now, at the tab titled `tab`.
    catalogue::LibraryTabViewController* ShowLibraryTab(catalogue::LibraryTabs tabs,
                                                        const std::string& tab)
    {
        catalogue::LibraryTabViewController* screen = nullptr;
        EXPECT_TRUE(app->WaitUntil([&] {
            screen = nullptr;
            for (auto* controller : app->Controllers())
                if (auto* typed = dynamic_cast<catalogue::LibraryTabViewController*>(controller);
                    typed && typed->Tabs() == tabs && typed->isViewLoaded() &&
                    app->IsOnScreen(typed->view()))
                    screen = typed;
            return screen && app->ViewShowing(tab);
        })) << ::testing::PrintToString(app->TextsOnScreen());
        if (!screen)
            return nullptr;
        app->Advance(0.5);
        EXPECT_TRUE(app->ClickText(tab)) << ::testing::PrintToString(app->TextsOnScreen());
        app->Advance(0.5);
        return screen;
    }

    // Waits for the library poster titled `title` in the tab shown and checks it is drawn: its
    // title over the drawn poster, or its picture.
    template <typename TCell> void ExpectLibraryPoster(const std::string& title, const char* step)
    {
        TCell* cell = nullptr;
        ASSERT_TRUE(app->WaitUntil([&] {
            cell = LibraryPosterTitled<TCell>(*app, title);
            return cell != nullptr;
        })) << title
            << " is not in " << step << ": " << app->DescribeTree();
        app->Advance(0.5);
        const auto image = app->Screenshot(step);
        const auto frame = app->VisibleFrame(*cell);
        EXPECT_GT(frame.width() * frame.height(), 80.0 * 120.0) << step;
        EXPECT_GT(image.ContrastingPixelsIn(frame), 200u) << "an empty poster in " << image.Path();
    }

    LibraryMedia library;
    std::unique_ptr<flow::AppDriver> app;
};

TEST_F(LibraryFlowTest, AFavouriteFilmThatPlayedIsInTheFavouritesAndTheRecents)
{
    Start();
    auto* grid = OpenFilms();
    ASSERT_NE(grid, nullptr);
    // The posters come from the loopback server through the image loader.
    ASSERT_TRUE(WaitForPosterPictures()) << app->Screenshot("films-grid-placeholders").Path();
    // The grid slides in and its pictures fade in.
    app->Advance(1.0);
    const auto first = app->Screenshot("films-grid");
    ASSERT_GE(PostersOnScreen(*app).size(), 8u);
    ExpectPostersDrawn(first);

    // The wheel scrolls the grid down; the posters that came on screen load too.
    auto* collection = app->OnScreen<ui::CollectionView>();
    ASSERT_NE(collection, nullptr);
    const auto frame = app->VisibleFrame(*collection);
    const double before = collection->contentOffset().y;
    app->Wheel({frame.midX(), frame.midY()}, -10);
    app->Advance(0.5);
    EXPECT_GT(collection->contentOffset().y, before + 100);
    ASSERT_TRUE(WaitForPosterPictures());
    app->Advance(1.0);
    ExpectPostersDrawn(app->Screenshot("films-grid-scrolled"));

    // A tap on a poster opens the film's detail.
    auto* detail = OpenFirstFilm();
    ASSERT_NE(detail, nullptr);
    const auto shown = app->Screenshot("film-detail");
    ASSERT_TRUE(detail->ViewModel()->Item() && detail->ViewModel()->Item()->Model());
    const auto title = FilmTitle(*detail);
    auto* titleLabel = app->ViewShowing(title);
    ASSERT_NE(titleLabel, nullptr)
        << title << " " << ::testing::PrintToString(app->TextsOnScreen());
    EXPECT_GT(shown.ContrastingPixelsIn(app->VisibleFrame(*titleLabel)), 15u);

    // The heart marks the film a favourite, and the mark is stored.
    auto actions = detail->Source().ActionsCell();
    ASSERT_TRUE(actions && actions->FavoriteButton);
    EXPECT_FALSE(detail->ViewModel()->IsMarked());
    const auto heart = app->VisibleFrame(*actions->FavoriteButton);
    // The heart wears the palette's tint.
    const auto tint = app->Resolve<shell::PaletteService>()->TintColor().ToColor();
    const auto hollow = shown.PixelsNear(tint, 40, heart);
    app->Click(*actions->FavoriteButton);
    ASSERT_TRUE(app->WaitUntil([&] { return detail->ViewModel()->IsMarked(); }));
    app->Advance(0.5);
    // The filled heart has more pixels of the tint than its outline.
    EXPECT_GT(app->Screenshot("film-detail-favourite").PixelsNear(tint, 40, heart), hollow);

    // The play button plays the film, which puts it in the recents.
    app->Click(*actions->FirstActionButton);
    ExpectPlaying(models::StreamAddress(*detail->ViewModel()->Item()->Model()).value_or("?"));
    app->Advance(1.0);
    ClosePlayer();
    // The film goes on in the mini player.
    DropTheMiniPlayer();
    if (app->Controller<catalogue::VodChannelDetailViewController>())
        CloseDetail();

    // The favourites: the menu's entry, at the films' tab.
    OpenFromMenu(*app, "Favourites");
    auto* favourites = ShowLibraryTab(catalogue::LibraryTabs::Favourites, "Films");
    ASSERT_NE(favourites, nullptr);
    // The screen is titled with the menu's word, and the window shows that title.
    EXPECT_EQ(favourites->title(), "Favourites");
    EXPECT_NE(app->ViewShowing("Favourites"), nullptr)
        << ::testing::PrintToString(app->TextsOnScreen());
    ExpectLibraryPoster<catalogue::LibraryPosterCell>(title, "favourites");

    // The recents: the menu's entry beside the favourites, at the films' tab.
    OpenFromMenu(*app, "Recents");
    ASSERT_NE(ShowLibraryTab(catalogue::LibraryTabs::Recents, "Films"), nullptr);
    ExpectLibraryPoster<catalogue::LibraryPosterCell>(title, "recents");
}

// Play in the detail opens the full-screen player also while the film goes on in the mini
// player: the mini player does not take the request and leave itself over the detail.
TEST_F(LibraryFlowTest, PlayInTheFilmDetailOpensTheFullScreenPlayerWhileTheMiniPlayerShows)
{
    Start();
    ASSERT_NE(OpenFilms(), nullptr);
    auto* detail = OpenFirstFilm();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->ViewModel()->Item() && detail->ViewModel()->Item()->Model());
    const auto address = models::StreamAddress(*detail->ViewModel()->Item()->Model()).value_or("?");
    auto engine = app->Resolve<player::PlayerEngine>();
    auto video = app->Resolve<player::PlayerVideoView>();

    // The first play, and closing the player: the film goes on in the corner, over the detail.
    app->Click(*detail->Source().ActionsCell()->FirstActionButton);
    ExpectPlaying(address);
    app->Advance(1.0);
    ClosePlayer();
    ASSERT_TRUE(app->WaitUntil(
        [&] { return app->OnScreen<channels::TavloMiniPlayerView>() != nullptr; }, 120))
        << app->Screenshot("no-mini-player").Path();
    detail = app->Controller<catalogue::VodChannelDetailViewController>();
    ASSERT_TRUE(detail && app->IsOnScreen(detail->view())) << app->DescribeTree();
    app->Advance(0.5);
    app->Screenshot("film-detail-under-mini-player");

    // Play again: the full-screen player shows the film, and the mini player has gone. (The
    // clip is short: on a busy machine it may have ended by now, so its picture is the check.)
    auto actions = detail->Source().ActionsCell();
    ASSERT_TRUE(actions && actions->FirstActionButton);
    app->Click(*actions->FirstActionButton);
    ExpectPlaying(address);
    ASSERT_TRUE(app->WaitUntil(
        [&] {
            auto* screen = app->Controller<PlayerScreen>();
            return screen && app->IsOnScreen(screen->view()) &&
                   !app->OnScreen<channels::TavloMiniPlayerView>() && app->IsOnScreen(*video) &&
                   video->HasPicture();
        },
        300))
        << app->Screenshot("detail-play-not-full-screen").Path();
    ASSERT_TRUE(engine->CurrentSource());
    EXPECT_EQ(*engine->CurrentSource(), address);
    app->Advance(0.5);
    const auto image = app->Screenshot("detail-play-full-screen");
    EXPECT_GT(app->VisibleFrame(*video).width(), 0.9 * image.Size().width)
        << "the video is full-screen, not in the corner: " << image.Path();

    ClosePlayer();
    DropTheMiniPlayer();
}

TEST_F(LibraryFlowTest, ADownloadedFilmIsFinishedInTheDownloadsAndSharedThroughTheShareSheet)
{
    Start();
    ASSERT_TRUE(app->SwitchDownloads(true));
    ASSERT_NE(OpenFilms(), nullptr);
    auto* detail = OpenFirstFilm();
    ASSERT_NE(detail, nullptr);
    const auto title = FilmTitle(*detail);
    auto actions = detail->Source().ActionsCell();
    ASSERT_TRUE(actions && actions->DownloadButton);
    ASSERT_TRUE(app->IsOnScreen(*actions->DownloadButton));

    // The download runs from the loopback server into the downloads folder and finishes.
    app->Click(*actions->DownloadButton);
    ASSERT_TRUE(app->WaitUntil([&] { return detail->ViewModel()->DownloadState() == 3; }, 3000))
        << app->Screenshot("download-not-finished").Path();
    const auto stream = models::StreamAddress(*detail->ViewModel()->Item()->Model()).value_or("");
    ASSERT_NE(stream.find("/films/"), std::string::npos) << stream;
    EXPECT_GE(library.media.RequestsFor(stream.substr(stream.find("/films/"))), 1u);
    const auto download = detail->ViewModel()->Item()->Item();
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(models::FilePath(*download));
    const fs::path file = *models::FilePath(*download);
    const fs::path clip = TAVLO_SOURCE_DIR "/apps/tavlo/demo/films/northern-lights.mp4";
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(fs::file_size(file), fs::file_size(clip));
    // The finished state reaches the store after the transfer's report; the downloads tab
    // reads the store.
    auto lookup = app->Resolve<viewmodels::IDownloadLookup>();
    ASSERT_NE(lookup, nullptr);
    const auto key = viewmodels::ProgressItemViewModel::DownloadKeyFor(
        *detail->ViewModel()->Item()->Model()->Id);
    auto stored = std::make_shared<int>(-2);
    ASSERT_TRUE(app->WaitUntil([&] {
        if (*stored == 3)
            return true;
        // One read at a time (-3 while one runs).
        if (*stored != -3) {
            *stored = -3;
            async::FireAndForget(ReadStoredState(lookup, key, stored));
        }
        return false;
    }));
    app->Advance(0.5);
    // Once finished, the download area of the detail is gone.
    ASSERT_TRUE(app->Screenshot("film-detail-downloaded").Loaded());
    EXPECT_FALSE(app->IsOnScreen(*actions->DownloadButton));
    CloseDetail();

    // The downloads: the menu's entry, which came when downloads were switched on; the film's
    // poster in the films' tab, under the finished ones.
    OpenFromMenu(*app, "Downloads");
    ASSERT_NE(ShowLibraryTab(catalogue::LibraryTabs::Downloads, "Films"), nullptr);
    ExpectLibraryPoster<catalogue::MovieDownloadCollectionViewCell>(title, "downloads");
    // Under the finished ones.
    EXPECT_NE(app->ViewShowing("Downloaded"), nullptr)
        << ::testing::PrintToString(app->TextsOnScreen());
    EXPECT_EQ(app->ViewShowing("Downloading"), nullptr)
        << ::testing::PrintToString(app->TextsOnScreen());

    // Edit, tick the film, share: the desktop's share sheet for the file.
    auto* downloads = app->Controller<catalogue::MovieDownloadsViewController>();
    ASSERT_NE(downloads, nullptr);
    ASSERT_TRUE(app->ClickText("Edit")) << ::testing::PrintToString(app->TextsOnScreen());
    ASSERT_TRUE(app->WaitUntil([&] { return app->IsOnScreen(downloads->EditToolbar()); }));
    auto* poster = LibraryPosterTitled<catalogue::MovieDownloadCollectionViewCell>(*app, title);
    ASSERT_NE(poster, nullptr);
    EXPECT_TRUE(poster->IsEditing());
    app->Click(*poster);
    ASSERT_TRUE(app->WaitUntil([&] {
        poster = LibraryPosterTitled<catalogue::MovieDownloadCollectionViewCell>(*app, title);
        return poster && poster->IsTicked();
    }));
    app->Advance(0.5);
    const auto ticked = app->Screenshot("downloads-editing");
    // The check mark is drawn in the ticked poster's corner, the toolbar over the tab bar.
    EXPECT_GT(ticked.ContrastingPixelsIn(app->VisibleFrame(*poster->CheckMark)), 30u);
    EXPECT_GT(ticked.DistinctColoursIn(app->VisibleFrame(downloads->EditToolbar())), 2u);

    auto* share = downloads->ToolbarButtons()[1]->view();
    ASSERT_NE(share, nullptr);
    app->Click(*share);
    ASSERT_TRUE(app->WaitUntil([&] { return app->ViewShowing(ui::ShareSheet::kCopyPath); }))
        << ::testing::PrintToString(app->TextsOnScreen());
    app->Advance(0.5);
    const auto sheet = app->Screenshot("share-sheet");
    for (const char* action :
         {ui::ShareSheet::kCopyPath, ui::ShareSheet::kShowInFolder, ui::ShareSheet::kOpen}) {
        auto* label = app->ViewShowing(action);
        ASSERT_NE(label, nullptr) << action;
        EXPECT_GT(sheet.ContrastingPixelsIn(app->VisibleFrame(*label)), 15u) << action;
    }
    ASSERT_NE(app->ViewShowing(file.filename().string()), nullptr)
        << ::testing::PrintToString(app->TextsOnScreen());
    // An action closes the sheet ("Copy Path": the desktop's clipboard is not checked, as the
    // off-screen video driver has none).
    ASSERT_TRUE(app->ClickText(ui::ShareSheet::kCopyPath));
    ASSERT_TRUE(app->WaitUntil([&] { return !app->ViewShowing(ui::ShareSheet::kCopyPath); }));
}

TEST_F(LibraryFlowTest, ASeriesOpensItsEpisodesUnderTheirSeasonAndAnEpisodePlays)
{
    Start();
    OpenFromMenu(*app, "Series");
    app->Advance(1.0);
    if (!app->Controller<SeriesGrid>()) {
        ASSERT_TRUE(app->ClickText("Orbit")) << ::testing::PrintToString(app->TextsOnScreen());
    }
    ASSERT_TRUE(app->WaitUntil([&] {
        auto* grid = app->Controller<SeriesGrid>();
        return grid && grid->ViewModel()->Items().Count() == 1 && !PostersOnScreen(*app).empty();
    })) << app->DescribeTree();
    ASSERT_TRUE(WaitForPosterPictures());
    app->Advance(0.5);
    app->Screenshot("series-grid");
    app->Click(*PostersOnScreen(*app).front());

    Episodes* episodes = nullptr;
    ASSERT_TRUE(app->WaitUntil([&] {
        episodes = app->Controller<Episodes>();
        return episodes && episodes->isViewLoaded() &&
               episodes->TableView().numberOfRowsInSection(0) == 3 && app->ViewShowing("Episode 2");
    })) << app->DescribeTree();
    app->Advance(1.0);
    const auto list = app->Screenshot("episodes");
    // The season's header is the list's own header view, its title drawn on the palette.
    auto* header = app->OnScreen<channels::SeasonHeaderView>();
    ASSERT_NE(header, nullptr) << app->DescribeTree();
    EXPECT_EQ(header->TitleLabel().text(), "Season 1");
    EXPECT_GT(list.ContrastingPixelsIn(app->VisibleFrame(header->TitleLabel()), 60), 15u);
    for (const char* name : {"Episode 1", "Episode 2", "Episode 3"}) {
        auto* label = app->ViewShowing(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_GT(list.ContrastingPixelsIn(app->VisibleFrame(*label)), 15u) << name;
    }

    ASSERT_TRUE(app->ClickText("Episode 2"));
    ExpectPlaying(library.media.Address("/series/orbit-s01e02.mp4"));
    app->Advance(1.0);
    app->Screenshot("episode-playing");
}

// The playlist loaded last offers what its load brought: on the first start every entry of the
// loopback playlist is new, so the live tab lists its channel and the films tab its films.
TEST_F(LibraryFlowTest, ThePlaylistLoadedLastShowsWhatItsLoadBroughtAsItsNewEntries)
{
    Start();
    auto* tile = app->ViewShowing("library");
    ASSERT_NE(tile, nullptr) << ::testing::PrintToString(app->TextsOnScreen());
    const auto frame = app->VisibleFrame(*tile);
    app->LongPress({frame.midX(), frame.midY()});
    ASSERT_TRUE(app->WaitUntil([&] { return app->ViewShowing("New in the Playlist"); }))
        << ::testing::PrintToString(app->TextsOnScreen());
    ASSERT_TRUE(app->ClickText("New in the Playlist"));
    ASSERT_TRUE(app->WaitUntil([&] { return app->ViewShowing("Loopback News"); }))
        << ::testing::PrintToString(app->TextsOnScreen());
    // The push and the rows' fade-in end before the picture.
    app->Advance(1.0);
    app->Screenshot("new-entries-live");
    ASSERT_TRUE(app->ClickText("Films")) << ::testing::PrintToString(app->TextsOnScreen());
    ASSERT_TRUE(app->WaitUntil([&] { return app->ViewShowing(FilmName(1)); }))
        << ::testing::PrintToString(app->TextsOnScreen());
    app->Advance(1.0);
    app->Screenshot("new-entries-films");
}

} // namespace
} // namespace tavlo
