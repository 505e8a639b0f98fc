/*
 * Checks a host that shows three section lists as tabs and then selects one of them. The fixture
 * registers the host type itself, and the host shows its lists when it appears. The recording
 * presenter keeps each request with its view model, and the lists are read back from there once
 * they have loaded. The parameterised tests store two playlists, prepare the host with one of them
 * or with none before it appears, and compare the groups found in each tab.
 */
#include "core/viewmodels/sections/SectionsHostViewModel.h"
#include "RegisteredAppFixture.h"

#include "core/viewmodels/sections/SectionListViewModels.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>

namespace tavlo::viewmodels {
namespace {

using FilmsFirst =
    SectionsHostViewModel<KindZeroViewModelF, KindOneViewModelF, KindTwoViewModelF, 1>;

// Two playlists whose groups differ in every kind.
constexpr const char* kFirstPlaylist = "#EXTM3U\n"
                                       "#EXTINF:-1 group-title=\"News\",News One\n"
                                       "http://streams.test/news1\n"
                                       "#EXTINF:-1 group-title=\"Classics\",Night Train\n"
                                       "http://streams.test/movie/night.mp4\n"
                                       "#EXTINF:-1 group-title=\"Orbit\",Orbit S01E01\n"
                                       "http://streams.test/series/orbit-1-1.mkv\n";
// Mirrors the first playlist with one live, one film and one series entry, but shares no group
// name with it, so a group that slips in from the wrong playlist shows up in any tab.
constexpr const char* kSecondPlaylist = "#EXTM3U\n"
                                        "#EXTINF:-1 group-title=\"Sport\",Sport One\n"
                                        "http://streams.test/sport1\n"
                                        "#EXTINF:-1 group-title=\"Dramas\",Long Road\n"
                                        "http://streams.test/movie/road.mp4\n"
                                        "#EXTINF:-1 group-title=\"Harbour\",Harbour S01E01\n"
                                        "http://streams.test/series/harbour-1-1.mkv\n";

// The section tabs over the application's own registration.
class SectionsHostViewModelTest : public ::testing::Test {
protected:
    SectionsHostViewModelTest()
    {
        // The host has to be added before Build, since the tests resolve it from the built
        // application. Being transient, it is created anew for each Resolve.
        app_.Services()
            .AddTransient<FilmsFirst, FilmsFirst, base::ILoggerFactory, mvvm::NavigationService,
                          app::TextService>();
        app_.Build();
    }

    // The group names of each list the host showed, in tab order, once every list has loaded.
    std::vector<std::vector<std::string>> ListedGroups()
    {
        std::vector<std::shared_ptr<SectionListViewModel>> lists;
        // Requests for other screens fail the cast and are skipped. The order of the requests is
        // kept, so position 0 in the answer is the first tab.
        for (const auto& request : app_.screen.presenter->ShowRequests())
            if (auto list = std::dynamic_pointer_cast<SectionListViewModel>(request.Instance))
                lists.push_back(list);
        std::vector<std::vector<std::string>> groups;
        for (const auto& list : lists) {
            // Lists load on their own after being shown, so each is pumped until it has a section.
            // The failure is recorded with ADD_FAILURE because a fatal ASSERT cannot be used in a
            // function that returns a value.
            if (!tavlo::testing::PumpMainUntil([&] { return list->Sections().Count() > 0; }))
                ADD_FAILURE() << "a section list stayed empty";
            std::vector<std::string> names;
            for (const auto& item : list->Sections())
                names.push_back(item->Name());
            // Only the names inside one list are sorted. The lists keep their tab order, which the
            // comparison does depend on.
            std::sort(names.begin(), names.end());
            groups.push_back(std::move(names));
        }
        return groups;
    }

    testing::RegisteredApp app_{{"MoviesTitle"}};
};

TEST_F(SectionsHostViewModelTest, ShowsTheThreeListsOnceInOrderAndThenChoosesItsTab)
{
    auto host = app_.Resolve<FilmsFirst>();
    EXPECT_EQ(host->Title(), "MoviesTitle");
    EXPECT_EQ(host->SelectedTab(), -1);
    std::vector<std::string> changes;
    // Watching starts before the host appears, so the whole run of changes is caught from the
    // initial -1 onwards.
    auto watch = host->PropertyChanged().Subscribe(
        [&](const std::string& name) { changes.push_back(name); });
    host->ViewAppearing();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return host->SelectedTab() == 1; }));
    // A host can appear again, for example on return from another screen. Draining the main loop
    // afterwards gives any repeated request time to arrive before the count is taken, which must
    // stay at three.
    host->ViewAppearing();
    testing::RunMainUntilIdle();
    const auto& shown = app_.screen.presenter->ShowRequests();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].ViewModelType, std::type_index(typeid(KindZeroViewModelF)));
    EXPECT_EQ(shown[1].ViewModelType, std::type_index(typeid(KindOneViewModelF)));
    EXPECT_EQ(shown[2].ViewModelType, std::type_index(typeid(KindTwoViewModelF)));
    // A single change is expected: the selection goes from -1 straight to 1, the last argument of
    // the host's type, without stopping at tab 0.
    EXPECT_EQ(changes, std::vector<std::string>{FilmsFirst::kSelectedTabProperty});
}

using Groups = std::vector<std::vector<std::string>>;

// Which playlist the host is opened with, and the groups its three lists must then hold.
struct ScopeCase {
    const char* name;
    // An index into the playlists the test stores, 0 or 1. Without a value the host is never
    // prepared, and its lists cover both.
    std::optional<std::size_t> playlist;
    Groups groups;
};

// Only the parameter interface is added, because the base fixture already derives from
// ::testing::Test and TestWithParam would bring in a second one.
class SectionsHostScopeTest : public SectionsHostViewModelTest,
                              public ::testing::WithParamInterface<ScopeCase> {
protected:
    app::testing::PlaylistServer server_;
};

TEST_P(SectionsHostScopeTest, OpenedWithAPlaylistTheListsHoldOnlyItsGroups)
{
    server_.Set("/first.m3u", 200, kFirstPlaylist);
    server_.Set("/second.m3u", 200, kSecondPlaylist);
    // Both playlists are stored in every case, so the cases "First" and "Second" also prove that
    // the other one is left out. The order here gives the indexes used by ScopeCase.
    const std::vector<models::ServiceRecordK> playlists{
        app_.AddPlaylist(server_.Address("/first.m3u"), "First"),
        app_.AddPlaylist(server_.Address("/second.m3u"), "Second")};

    auto host = app_.Resolve<FilmsFirst>();
    // Prepare has to come before ViewAppearing, which creates the lists that take over the scope.
    if (GetParam().playlist)
        host->Prepare(std::optional<models::ServiceRecordK>(playlists[*GetParam().playlist]));
    host->ViewAppearing();
    ASSERT_TRUE(tavlo::testing::PumpMainUntil([&] { return host->SelectedTab() == 1; }));
    EXPECT_EQ(ListedGroups(), GetParam().groups);
}

// With no playlist each tab merges the groups of both, so the first holds News and Sport. The case
// names become part of the test names and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Playlists, SectionsHostScopeTest,
    ::testing::Values(ScopeCase{"First", 0, Groups{{"News"}, {"Classics"}, {"Orbit"}}},
                      ScopeCase{"Second", 1, Groups{{"Sport"}, {"Dramas"}, {"Harbour"}}},
                      ScopeCase{
                          "None", std::nullopt,
                          Groups{{"News", "Sport"}, {"Classics", "Dramas"}, {"Harbour", "Orbit"}}}),
    [](const ::testing::TestParamInfo<ScopeCase>& info) { return info.param.name; });

} // namespace
} // namespace tavlo::viewmodels
