/*
 * Checks that the search screen's chooser is filled from the stored playlists with nothing ticked,
 * and that each toggle raises one request.
 */
#include "core/viewmodels/search/SearchViewModel.h"
#include "StoredPlaylistsFixture.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

using testing::Wait;

class SearchViewModelTest : public testing::StoredPlaylistsTest {};

TEST_F(SearchViewModelTest, TheChooserOffersTheStoredPlaylistsNoneTicked)
{
    AddPlaylist("Home", testing::kHomePlaylist);
    AddPlaylist("Away", testing::kAwayPlaylist);
    auto vm = app_.Resolve<SearchViewModel>();
    Wait(vm->InitializeAsync());
    const auto& items = *vm->ChooserItems();
    // The count is asserted first because the next lines index the rows. Home was stored first yet
    // Away is expected on top, so the order is not that of storing.
    ASSERT_EQ(items.Count(), 2u);
    EXPECT_EQ(items[0]->Name(), "Away");
    EXPECT_EQ(items[1]->Name(), "Home");
    for (const auto& item : items.Items()) {
        EXPECT_FALSE(item->IsAddTile());
        EXPECT_FALSE(item->IsSelected());
    }
    // The search screen publishes on the application's messenger, where the results listen.
    EXPECT_EQ(vm->Messenger(), app_.Resolve<base::Messenger>());
}

TEST_F(SearchViewModelTest, EachToggleAsksTheScreenOnceToShowOrHideTheChooser)
{
    auto vm = app_.Resolve<SearchViewModel>();
    int requests = 0;
    auto subscription = vm->ChooserToggleRequested()->Subscribe([&] { ++requests; });
    // Two toggles must give two requests, so showing and hiding are both announced rather than
    // only the first.
    vm->ToggleChooserCommand()->Execute();
    vm->ToggleChooserCommand()->Execute();
    EXPECT_EQ(requests, 2);
}

} // namespace
} // namespace tavlo::viewmodels
