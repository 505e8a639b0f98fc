#include "core/app/tests/CoordinatorFixture.h"

#include <gtest/gtest.h>

namespace tavlo::app::testing {
namespace {

using InterruptedLoadTest = CoordinatorTest;

// A kill in the middle of a load leaves its state stored; the next start says the load failed
// (it can be tried again) and keeps the content the playlist had.
TEST_F(InterruptedLoadTest, AStateLeftByAKillIsFailedAtTheNextStartWithTheContentKept)
{
    server_.Set("/list.m3u", 200, kAttributePlaylist);
    const auto loaded = AddOrReload(SavePlaylist(server_.Address("/list.m3u")));
    ASSERT_TRUE(loaded.Loaded()) << loaded.Reason;
    const auto playlist = *loaded.Playlist.Id;
    const std::pair<PlaylistState, PlaylistState> cases[] = {
        {PlaylistState::Updating, PlaylistState::Failed},
        {PlaylistState::Downloaded, PlaylistState::Failed},
        {PlaylistState::Storing, PlaylistState::Failed},
        {PlaylistState::Ready, PlaylistState::Ready},
        {PlaylistState::Failed, PlaylistState::Failed},
    };
    for (const auto& [left, expected] : cases) {
        Wait(repository_->SetStateAsync(playlist, left, {}));
        // The next start: the same folder opened again.
        Build();
        const auto stored = Wait(repository_->GetStoredStateAsync(playlist, {}));
        ASSERT_TRUE(stored);
        EXPECT_EQ(int(stored->State), int(expected)) << int(left);
        EXPECT_EQ(EntriesOf(loaded.Playlist).size(), 3u) << int(left);
    }
}

} // namespace
} // namespace tavlo::app::testing
