/*
 * Drives the episode screen through a hosted window and checks how a flat list of episodes becomes
 * season sections, headers, rows and commands. Most tests pass a short list to the fixture, which
 * fills the view model, builds the screen on it and hosts it. They then read the result from the
 * table, its source or the navigation item. Input flows from the view model to the table, while a
 * tap on a row or on the close button flows back as an executed command that the view model
 * records.
 */
#include "app/channels/episodes/TvSerieChannelEpisodesViewController.h"

#include "app/channels/tests/ChannelTestDoubles.h"
#include "app/channels/tests/ScreenHost.h"
#include "platform/ui/Label.h"
#include "ui/kit/lists/ListStateHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tavlo::channels {
namespace {

using testdoubles::EpisodeItem;
using testdoubles::EpisodesViewModel;
using EpisodesScreen = TvSerieChannelEpisodesViewController<EpisodesViewModel>;

// One input row for the fixture, holding only what grouping depends on; the fixture supplies the
// remaining episode content itself.
struct Episode {
    // An empty value means the episode has no season number, which is kept apart from season 0.
    std::optional<std::int32_t> season;
    const char* title;
};

// One grouping example: the episodes in list order and the sections expected from them. An empty
// section list also means that the empty state must be showing.
struct GroupingCase {
    const char* name;
    std::vector<Episode> episodes;
    // Per section: its title and its episodes' titles.
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
};

// Shared setup for the screen tests. Members are destroyed in reverse order, so the host goes
// first, then the view model, and the channel services last.
class TvSerieChannelEpisodesViewControllerTest : public ::testing::Test {
protected:
    // Items are added before the screen exists, so the first table content comes from a list that
    // is already filled. Each call appends to the same view model, so a second call in one test
    // would show the earlier episodes as well. Every episode gets the name "S E" and no episode
    // number.
    std::shared_ptr<EpisodesScreen> Show(const std::vector<Episode>& episodes)
    {
        for (const auto& episode : episodes)
            viewModel->Items().Add(std::make_shared<EpisodeItem>(
                EpisodeItem{{episode.season, episode.title, "S E", std::nullopt}}));
        auto screen = std::make_shared<EpisodesScreen>(viewModel);
        // Hosting comes last because it needs the finished screen; emplace would also drop the
        // host of an earlier screen.
        host.emplace(screen, ui::Size{390, 844}, ui::UserInterfaceIdiom::Phone);
        return screen;
    }

    testdoubles::ScopedChannelServices scope;
    std::shared_ptr<EpisodesViewModel> viewModel = std::make_shared<EpisodesViewModel>();
    // Optional because a host can only be built once there is a screen to put in it.
    std::optional<testdoubles::ScreenHost> host;
};

class EpisodeGroupingTest : public TvSerieChannelEpisodesViewControllerTest,
                            public ::testing::WithParamInterface<GroupingCase> {};

// Compares three views of the same grouping for each section: header title, the episodes held by
// the source, and the row count the table reports. For example, seasons 2, 1, 2 with titles A, B,
// C give "Season 2" with A and C, then "Season 1" with B, so sections are neither sorted nor split
// when a season comes back later.
TEST_P(EpisodeGroupingTest, GroupsEpisodesBySeasonInTheOrderSeasonsFirstOccur)
{
    const auto& c = GetParam();
    auto screen = Show(c.episodes);
    auto& table = screen->TableView();
    auto& source = screen->TableSource();
    // Stops the test on a mismatch, because the loop below uses the expected section index to
    // reach into the source's groups.
    ASSERT_EQ(table.numberOfSections(), int(c.sections.size()));
    for (std::size_t s = 0; s < c.sections.size(); ++s) {
        const auto& [title, titles] = c.sections[s];
        EXPECT_EQ(source.titleForHeaderInSection(table, int(s)), title);
        std::vector<std::string> shown;
        for (const auto& item : source.SeasonGroups()[s].Episodes)
            shown.push_back(*item->Content.Title);
        EXPECT_EQ(shown, titles) << "section " << s;
        ASSERT_EQ(table.numberOfRowsInSection(int(s)), int(titles.size()));
    }
    // The empty state must show exactly when no section is expected, so this also proves that it
    // stays away beside real rows.
    EXPECT_EQ(kit::ListStateHelpers::IsShowingEmptyState(table), c.sections.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Seasons, EpisodeGroupingTest,
    ::testing::Values(GroupingCase{"SecondSeasonFirst",
                                   {{2, "A"}, {1, "B"}, {2, "C"}},
                                   {{"Season 2", {"A", "C"}}, {"Season 1", {"B"}}}},
                      GroupingCase{"OneSeason", {{1, "A"}, {1, "B"}}, {{"Season 1", {"A", "B"}}}},
                      GroupingCase{"NoEpisodes", {}, {}},
                      // Episodes without a number are a section of their own, titled as season 0.
                      GroupingCase{"NoNumberBesideSeasonZero",
                                   {{0, "A"}, {std::nullopt, "B"}, {0, "C"}},
                                   {{"Season 0", {"A", "C"}}, {"Season 0", {"B"}}}}),
    [](const ::testing::TestParamInfo<GroupingCase>& info) {
        // The name becomes part of the test's name, so it has to be unique within the suite and
        // made of letters, digits or underscores.
        return std::string(info.param.name);
    });

// Changes the list after the screen is hosted and asks for no reload, so the screen has to follow
// the list by itself. Adding season 3 beside season 1 gives two sections; clearing gives none and
// brings up the empty state, this time reached from a filled table.
TEST_F(TvSerieChannelEpisodesViewControllerTest, RegroupsWhenTheListChanges)
{
    auto screen = Show({{1, "A"}});
    viewModel->Items().Add(std::make_shared<EpisodeItem>(EpisodeItem{{3, "Z", "n", std::nullopt}}));
    EXPECT_EQ(screen->TableView().numberOfSections(), 2);
    viewModel->Items().Clear();
    EXPECT_EQ(screen->TableView().numberOfSections(), 0);
    EXPECT_TRUE(kit::ListStateHelpers::IsShowingEmptyState(screen->TableView()));
}

// The season text is available both as a header view and as a plain title, and the two must agree.
TEST_F(TvSerieChannelEpisodesViewControllerTest, HeaderViewAndHeaderTitleShowTheSameSeason)
{
    auto screen = Show({{4, "A"}});
    auto& table = screen->TableView();
    auto header = screen->TableSource().viewForHeaderInSection(table, 0);
    auto* season = dynamic_cast<SeasonHeaderView*>(header.get());
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->TitleLabel().text(), "Season 4");
    EXPECT_EQ(screen->TableSource().titleForHeaderInSection(table, 0), "Season 4");
}

// The list shows the season's own header view (not the toolkit's plain title header), tall
// enough for its title, and each season's rows start under it.
TEST_F(TvSerieChannelEpisodesViewControllerTest, TheListShowsEachSeasonsHeaderViewAboveItsRows)
{
    auto screen = Show({{1, "A"}, {1, "B"}, {2, "C"}});
    auto& table = screen->TableView();
    // Frames and subviews are read directly below, so layout has to be finished first.
    table.layoutIfNeeded();
    std::vector<SeasonHeaderView*> headers;
    // Walks the whole view tree depth first, so the test does not depend on how deep the table
    // places its headers. It is a std::function because the lambda has to call itself by name.
    std::function<void(ui::View&)> find = [&](ui::View& view) {
        if (auto* header = dynamic_cast<SeasonHeaderView*>(&view))
            headers.push_back(header);
        for (const auto& child : view.subviews())
            find(*child);
    };
    find(table);
    ASSERT_EQ(headers.size(), 2u);
    // Subviews need not be stored in screen order, so sort by top edge to make index 0 the
    // uppermost header.
    std::sort(headers.begin(), headers.end(),
              [](auto* a, auto* b) { return a->frame().minY() < b->frame().minY(); });
    for (std::size_t season = 0; season < headers.size(); ++season) {
        const auto* header = headers[season];
        // The input uses seasons 1 and 2 in that order, so section 0 must read "Season 1".
        EXPECT_EQ(header->TitleLabel().text(), "Season " + std::to_string(season + 1));
        EXPECT_GT(header->frame().height(), header->TitleLabel().sizeThatFits({300, 1000}).height);
        // The first row's top must meet the header's bottom; half a point is allowed for rounding.
        EXPECT_NEAR(table.rectForRow({int(season), 0}).minY(), header->frame().maxY(), 0.5);
    }
}

// Index paths are section first, then row. Seasons 2, 1, 2 put A and C in section 0 and B in
// section 1, so {0, 1} is C although it came third in the list, and selecting {1, 0} must open B.
// This catches a row index being applied to the flat list.
TEST_F(TvSerieChannelEpisodesViewControllerTest, RowsShowTitleOverNameAndOpenTheirEpisode)
{
    auto screen = Show({{2, "A"}, {1, "B"}, {2, "C"}});
    auto* row =
        dynamic_cast<TvSerieChannelEpisodeTableViewCell*>(screen->TableView().cellForRow({0, 1}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TitleLabel->text(), "C");
    EXPECT_EQ(row->SubtitleLabel->text(), "S E");

    screen->TableView().userSelectRow({1, 0});
    ASSERT_EQ(viewModel->open->Executed.size(), 1u);
    // The command parameter must hold exactly a shared_ptr to EpisodeItem; any_cast throws for any
    // other stored type.
    EXPECT_EQ(
        *std::any_cast<std::shared_ptr<EpisodeItem>>(viewModel->open->Executed[0])->Content.Title,
        "B");
}

// One row example: the episode's content and the two label texts expected for it, where an empty
// subtitle means no second text.
struct EpisodeRowCase {
    const char* name;
    EpisodeContent content;
    const char* title;
    const char* subtitle;
};

class EpisodeRowTextTest : public TvSerieChannelEpisodesViewControllerTest,
                           public ::testing::WithParamInterface<EpisodeRowCase> {};

// The screen's title names the series ("The Long Road"); a row does not say it again.
TEST_P(EpisodeRowTextTest, ARowNamesItsEpisodeWithoutRepeatingTheSeries)
{
    // Adds the item directly because the fixture's helper fixes the name and leaves out the
    // episode number, both of which vary here.
    viewModel->Items().Add(std::make_shared<EpisodeItem>(EpisodeItem{GetParam().content}));
    auto screen = std::make_shared<EpisodesScreen>(viewModel);
    host.emplace(screen, ui::Size{390, 844}, ui::UserInterfaceIdiom::Phone);
    auto* row =
        dynamic_cast<TvSerieChannelEpisodeTableViewCell*>(screen->TableView().cellForRow({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TitleLabel->text(), GetParam().title);
    EXPECT_EQ(row->SubtitleLabel->text(), GetParam().subtitle);
}

// With an episode number the title is "Episode N" and the episode's own title is not shown;
// without one, that title is used. The name becomes the subtitle unless it repeats the series
// title or the row's title. So number 3 with "Homecoming" gives "Episode 3" over "Homecoming",
// while number 2 named "The Long Road" gives "Episode 2" alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, EpisodeRowTextTest,
    ::testing::Values(EpisodeRowCase{"NumberedAndNamedAfterTheSeries",
                                     {1, "The Long Road S01E02", "The Long Road", 2},
                                     "Episode 2",
                                     ""},
                      EpisodeRowCase{"NumberedWithANameOfItsOwn",
                                     {1, "The Long Road S01E03", "Homecoming", 3},
                                     "Episode 3",
                                     "Homecoming"},
                      EpisodeRowCase{
                          "WithoutNumberNamedAfterTheSeries",
                          {std::nullopt, "Pilot (extended)", "The Long Road", std::nullopt},
                          "Pilot (extended)",
                          ""},
                      EpisodeRowCase{"WithoutNumberNamedAsItsLine",
                                     {std::nullopt, "Special", "Special", std::nullopt},
                                     "Special",
                                     ""},
                      EpisodeRowCase{"WithoutNumberWithAName",
                                     {2, "B", "Behind the scenes", std::nullopt},
                                     "B",
                                     "Behind the scenes"}),
    [](const auto& info) { return std::string(info.param.name); });

// The close button must be the only item on the right, and triggering it must run the view model's
// close command once.
TEST_F(TvSerieChannelEpisodesViewControllerTest, TitleAndCloseButtonComeFromTheViewModel)
{
    auto screen = Show({{1, "A"}});
    EXPECT_EQ(screen->title(), "The Long Road");
    ASSERT_EQ(screen->navigationItem().rightBarButtonItems().size(), 1u);
    screen->navigationItem().rightBarButtonItems()[0]->trigger();
    EXPECT_EQ(viewModel->close->Executed.size(), 1u);
}

} // namespace
} // namespace tavlo::channels
