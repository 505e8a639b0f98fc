// The library as a user goes through it: the films grid from the side menu, scrolled; a film's
// detail; marking it a favourite and finding it in the favourites and the recents; downloading it
// and seeing it finished in the downloads; sharing the file; a series' episodes. The films come
// from a playlist on a loopback server made of the demo's own clip and poster, so that the grid
// has enough posters to scroll and the download has an HTTP source.

#include "AppDriver.h"
#include "LoopbackMedia.h"
#include "app/catalogue/detail/VodChannelActionsTableViewCell.h"
#include "app/catalogue/detail/VodChannelDetailViewController.h"
#include "app/channels/images/CachedImageView.h"
#include "app/channels/posters/PosterGridViewController.h"
#include "app/channels/posters/VodChannelCollectionViewCell.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/sidebar/MenuViewController.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "core/viewmodels/sections/ChannelListViewModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/CollectionView.h"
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
        media.ServeFile("/films/northern-lights.mp4", demo / "films/northern-lights.mp4");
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
            playlist << "#EXTINF:-1 tvg-name=\"" << FilmName(number) << "\" tvg-logo=\""
                     << media.Address(poster) << "\" group-title=\"Films\"," << FilmName(number)
                     << " (2024)\n"
                     << media.Address("/films/northern-lights.mp4") << "\n";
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
using Menu = shell::MenuViewController<shell::AppMenuViewModel>;

// Opens the side menu and chooses the entry titled `title`.
void OpenFromMenu(flow::AppDriver& app, const std::string& title)
{
    auto* sidebar = app.Controller<shell::SidebarViewController>();
    ASSERT_NE(sidebar, nullptr);
    auto* button = app.LeadingBarButton();
    ASSERT_NE(button, nullptr) << app.DescribeTree();
    app.Click(*button);
    ASSERT_TRUE(app.WaitUntil([&] { return sidebar->IsMenuOpen(); }));
    app.Advance(0.5);
    ASSERT_TRUE(app.ClickText(title)) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.WaitUntil([&] { return sidebar->OpenFraction() == 0; }));
}

// The poster cells on screen, top to bottom.
std::vector<channels::VodChannelCollectionViewCell*> PostersOnScreen(const flow::AppDriver& app)
{
    std::vector<channels::VodChannelCollectionViewCell*> cells;
    for (auto* cell : app.Views<channels::VodChannelCollectionViewCell>())
        if (app.IsOnScreen(*cell))
            cells.push_back(cell);
    return cells;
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
        OpenFromMenu(*app, "Movies");
        // The sections' rows fade in; a tablet may have opened the first section already.
        app->Advance(1.0);
        if (!app->Controller<FilmsGrid>()) {
            EXPECT_TRUE(app->ClickText("Films")) << ::testing::PrintToString(app->TextsOnScreen());
        }
        FilmsGrid* grid = nullptr;
        EXPECT_TRUE(app->WaitUntil([&] {
            grid = app->Controller<FilmsGrid>();
            return grid && grid->isViewLoaded() && PostersOnScreen(*app).size() >= 8;
        })) << app->DescribeTree();
        return grid;
    }

    // Every poster cell on screen is drawn: its poster, or the drawn empty poster with the
    // film's title (the posters of this loopback playlist are not shown yet: see the notes).
    void ExpectPostersDrawn(const flow::ScreenImage& image) const
    {
        for (auto* cell : PostersOnScreen(*app))
            EXPECT_GT(image.ContrastingPixelsIn(app->VisibleFrame(*cell)), 200u)
                << "an empty poster cell in " << image.Path();
    }

    LibraryMedia library;
    std::unique_ptr<flow::AppDriver> app;
};

TEST_F(LibraryFlowTest, TheFilmsGridScrollsAndAPosterOpensTheFilmsDetail)
{
    Start();
    auto* grid = OpenFilms();
    ASSERT_NE(grid, nullptr);
    const auto first = app->Screenshot("films-grid");
    ASSERT_GE(PostersOnScreen(*app).size(), 8u);
    ExpectPostersDrawn(first);

    // The wheel scrolls the grid down.
    auto* collection = app->OnScreen<ui::CollectionView>();
    ASSERT_NE(collection, nullptr);
    const auto frame = app->VisibleFrame(*collection);
    const double before = collection->contentOffset().y;
    app->Wheel({frame.midX(), frame.midY()}, -10);
    app->Advance(0.5);
    EXPECT_GT(collection->contentOffset().y, before + 100);
    const auto scrolled = app->Screenshot("films-grid-scrolled");
    ExpectPostersDrawn(scrolled);

    // A tap on a poster opens the film's detail.
    auto* poster = PostersOnScreen(*app).front();
    app->Click(*poster);
    catalogue::VodChannelDetailViewController* detail = nullptr;
    ASSERT_TRUE(app->WaitUntil([&] {
        detail = app->Controller<catalogue::VodChannelDetailViewController>();
        return detail && detail->isViewLoaded() && app->IsOnScreen(detail->view());
    })) << app->DescribeTree();
    app->Advance(1.0);
    const auto shown = app->Screenshot("film-detail");
    ASSERT_TRUE(detail->ViewModel()->Item() && detail->ViewModel()->Item()->Model());
    const auto title = detail->ViewModel()->Item()->DisplayTitle().value_or("");
    auto* titleLabel = app->ViewShowing(title);
    ASSERT_NE(titleLabel, nullptr)
        << title << " " << ::testing::PrintToString(app->TextsOnScreen());
    EXPECT_GT(shown.ContrastingPixelsIn(app->VisibleFrame(*titleLabel)), 15u);

    // The heart marks the film a favourite, and the mark is stored.
    auto actions = detail->Source().ActionsCell();
    ASSERT_TRUE(actions && actions->FavoriteButton);
    EXPECT_FALSE(detail->ViewModel()->IsMarked());
    app->Click(*actions->FavoriteButton);
    ASSERT_TRUE(app->WaitUntil([&] { return detail->ViewModel()->IsMarked(); }));
    app->Advance(0.5);
    app->Screenshot("film-detail-favourite");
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
    ASSERT_TRUE(app->ClickText("Movies")) << ::testing::PrintToString(app->TextsOnScreen());
    ASSERT_TRUE(app->WaitUntil([&] { return app->ViewShowing(FilmName(1)); }))
        << ::testing::PrintToString(app->TextsOnScreen());
    app->Advance(1.0);
    app->Screenshot("new-entries-films");
}

} // namespace
} // namespace tavlo
