// The section lists as a user meets them on the demo: the live TV groups are the first screen, a
// group opens its channels, the series tab lists the series groups, a series opens its episodes
// and an episode plays in the full-screen player.

#include "AppDriver.h"
#include "LoopbackMedia.h"
#include "app/channels/episodes/TvSerieChannelEpisodesViewController.h"
#include "app/channels/live/LiveChannelsParentViewController.h"
#include "app/channels/live/LiveChannelsViewController.h"
#include "app/channels/player/TavloFullscreenPlayerViewController.h"
#include "app/channels/posters/PosterGridViewController.h"
#include "app/channels/posters/VodChannelCollectionViewCell.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/sections/SectionListViewControllers.h"
#include "core/viewmodels/sections/EpisodesViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "player/AppPlayerViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlo {
namespace {

using LiveSections = shell::LiveSectionsViewController<viewmodels::KindZeroViewModelF>;
using LiveParent =
    channels::LiveChannelsParentViewController<viewmodels::LiveChannelsParentViewModel>;
using LiveList = channels::LiveChannelsViewController<viewmodels::LiveChannelListViewModel>;
using SeriesGrid = channels::PosterGridViewController<viewmodels::SeriesListViewModel>;
using Episodes = channels::TvSerieChannelEpisodesViewController<viewmodels::EpisodesViewModel>;
using Player = channels::TavloFullscreenPlayerViewController<player::AppPlayerViewModel>;

// Every label is drawn: its rectangle holds the light pixels of its glyphs.
void ExpectLabelsLight(const flow::AppDriver& app, const flow::ScreenImage& image,
                       const std::vector<ui::Label*>& labels)
{
    for (auto* label : labels)
        EXPECT_GT(image.LightPixelsIn(app.VisibleFrame(*label), 120), 15u)
            << "\"" << label->text() << "\" is not drawn in " << image.Path();
}

// The names of the rows of the section list `T` shows now, sorted.
template <typename T> std::vector<std::string> GroupNames(const flow::AppDriver& app)
{
    std::vector<std::string> names;
    auto* sections = app.Controller<T>();
    if (!sections || !sections->isViewLoaded())
        return names;
    for (const auto& item : sections->ViewModel()->Sections())
        names.push_back(item->Name());
    std::sort(names.begin(), names.end());
    return names;
}

using FilmSections = shell::VodSectionsViewController<viewmodels::KindOneViewModelF>;
using SeriesSections = shell::TvSerieSectionsViewController<viewmodels::KindTwoViewModelF>;

// A second playlist beside the demo, whose groups are none of the demo's.
constexpr const char* kSecondPlaylist = "#EXTM3U\n"
                                        "#EXTINF:-1 group-title=\"Weather\",Weather Now\n"
                                        "http://127.0.0.1:9/weather.ts\n"
                                        "#EXTINF:-1 group-title=\"Dramas\",Long Road\n"
                                        "http://127.0.0.1:9/movie/long-road.mp4\n"
                                        "#EXTINF:-1 group-title=\"Harbour\",Harbour S01E01\n"
                                        "http://127.0.0.1:9/series/harbour-1-1.mkv\n";

TEST(SectionsFlowTest, EachPlaylistsTileShowsOnlyItsOwnGroupsAndTheMenuShowsEveryPlaylists)
{
    flow::LoopbackMedia media;
    media.ServeText("/second.m3u", kSecondPlaylist, "audio/x-mpegurl");
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.AddPlaylist(media.Address("/second.m3u"), "Second"));

    using Names = std::vector<std::string>;
    // The tiles move into place once the new one came; a click lands where they settled.
    app.Advance(1.0);
    ASSERT_TRUE(app.OpenPlaylist("Tavlo Demo")) << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_EQ(GroupNames<LiveSections>(app), (Names{"Music", "News", "Sport"}));
    ASSERT_TRUE(app.ClickText("Series"));
    ASSERT_TRUE(app.WaitUntil([&] { return !GroupNames<SeriesSections>(app).empty(); }));
    EXPECT_EQ(GroupNames<SeriesSections>(app), Names{"Orbit"});

    ASSERT_TRUE(app.OpenFromMenu("Playlists")) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.OpenPlaylist("Second")) << ::testing::PrintToString(app.TextsOnScreen());
    EXPECT_EQ(GroupNames<LiveSections>(app), Names{"Weather"});
    app.Advance(1.0);
    const auto second = app.Screenshot("second-playlist-groups");
    EXPECT_NE(app.ViewShowing("Weather"), nullptr);
    EXPECT_EQ(app.ViewShowing("News"), nullptr) << "the demo's group shows in " << second.Path();
    ASSERT_TRUE(app.ClickText("Series"));
    ASSERT_TRUE(app.WaitUntil([&] { return !GroupNames<SeriesSections>(app).empty(); }));
    EXPECT_EQ(GroupNames<SeriesSections>(app), Names{"Harbour"});

    // The menu's films hold the groups of every playlist.
    ASSERT_TRUE(app.OpenFromMenu("Films")) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.WaitUntil([&] { return GroupNames<FilmSections>(app).size() == 2; }))
        << ::testing::PrintToString(GroupNames<FilmSections>(app));
    EXPECT_EQ(GroupNames<FilmSections>(app), (Names{"Dramas", "Films"}));
    // Each film group counts its films.
    EXPECT_TRUE(app.WaitUntil([&] {
        return app.ViewShowing("1 film") != nullptr && app.ViewShowing("2 films") != nullptr;
    })) << ::testing::PrintToString(app.TextsOnScreen());
}

TEST(SectionsFlowTest, AClickOnALiveGroupOpensItsChannels)
{
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    auto* sections = app.Controller<LiveSections>();
    ASSERT_NE(sections, nullptr) << app.DescribeTree();
    EXPECT_EQ(sections->Table().numberOfRowsInSection(0), 3);
    // The rows fade in.
    app.Advance(1.0);
    const auto groups = app.Screenshot("live-groups");
    const auto groupLabels = app.LabelsIn(sections->Table());
    // Three groups, each a name over its count.
    EXPECT_EQ(groupLabels.size(), 6u) << ::testing::PrintToString(app.TextsOnScreen());
    ExpectLabelsLight(app, groups, groupLabels);

    ASSERT_TRUE(app.ClickText("News")) << ::testing::PrintToString(app.TextsOnScreen());
    LiveList* list = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        list = app.Controller<LiveList>();
        return list && app.IsOnScreen(list->TableView()) &&
               list->TableView().numberOfRowsInSection(0) == 1 && app.ViewShowing("Tavlo News");
    })) << app.DescribeTree();
    // The channels slide in over the groups.
    app.Advance(1.0);
    auto* parent = app.Controller<LiveParent>();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->title(), "News");
    // Both segments: the channels and the guide.
    EXPECT_NE(app.ViewShowing("Channels"), nullptr);
    EXPECT_NE(app.ViewShowing("TV Guide"), nullptr);
    const auto channels = app.Screenshot("live-channels");
    const auto rowLabels = app.LabelsIn(list->TableView());
    ASSERT_FALSE(rowLabels.empty());
    ExpectLabelsLight(app, channels, rowLabels);
    // On the tablet the group list stays in its column; the channels show beside it.
    EXPECT_TRUE(app.IsOnScreen(sections->Table()));
    EXPECT_GE(app.VisibleFrame(list->TableView()).minX(),
              app.VisibleFrame(sections->Table()).maxX() - 1);
}

TEST(SectionsFlowTest, ASeriesOpensItsEpisodesAndAClickOnAnEpisodePlaysIt)
{
    flow::AppDriver app;
    ASSERT_TRUE(app.WaitForRootScreen()) << app.DescribeTree();
    ASSERT_TRUE(app.OpenPlaylist()) << ::testing::PrintToString(app.TextsOnScreen());
    // The series tab lists the series groups.
    ASSERT_TRUE(app.ClickText("Series")) << ::testing::PrintToString(app.TextsOnScreen());
    ASSERT_TRUE(app.WaitUntil([&] { return app.ViewShowing("Orbit") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    // A series group counts the episodes it lists.
    EXPECT_TRUE(app.WaitUntil([&] { return app.ViewShowing("3 episodes") != nullptr; }))
        << ::testing::PrintToString(app.TextsOnScreen());
    app.Advance(1.0);
    app.Screenshot("series-groups");
    ASSERT_TRUE(app.ClickText("Orbit"));

    // The group's series: one poster for the three episodes.
    SeriesGrid* grid = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        grid = app.Controller<SeriesGrid>();
        return grid && grid->ViewModel()->Items().Count() == 1 &&
               app.OnScreen<channels::VodChannelCollectionViewCell>();
    })) << app.DescribeTree();
    app.Advance(1.0);
    app.Screenshot("series-posters");
    app.Click(*app.OnScreen<channels::VodChannelCollectionViewCell>());

    Episodes* episodes = nullptr;
    ASSERT_TRUE(app.WaitUntil([&] {
        episodes = app.Controller<Episodes>();
        return episodes && episodes->TableView().numberOfRowsInSection(0) == 3 &&
               app.ViewShowing("Episode 2");
    })) << app.DescribeTree();
    app.Advance(1.0);
    EXPECT_EQ(episodes->title(), "Orbit");
    EXPECT_NE(app.ViewShowing("Season 1"), nullptr);
    const auto list = app.Screenshot("episodes");
    const auto rows = app.LabelsIn(episodes->TableView());
    ExpectLabelsLight(app, list, rows);
    // The title above names the series; the rows name only their episodes.
    for (const auto* label : rows)
        EXPECT_EQ(label->text().find("Orbit"), std::string::npos) << label->text();

    ASSERT_TRUE(app.ClickText("Episode 2"));
    std::shared_ptr<player::AppPlayerViewModel> player;
    ASSERT_TRUE(app.WaitUntil([&] {
        player = app.Resolve<player::AppPlayerViewModel>();
        return player && player->CurrentRequest() && app.Controller<Player>();
    })) << app.DescribeTree();
    ASSERT_TRUE(player->CurrentRequest()->Address);
    EXPECT_NE(player->CurrentRequest()->Address->find("orbit-s01e02.mp4"), std::string::npos)
        << *player->CurrentRequest()->Address;
    app.Advance(1.0);
    app.Screenshot("playing");
}

} // namespace
} // namespace tavlo
