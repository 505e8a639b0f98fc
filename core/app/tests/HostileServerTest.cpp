#include "core/app/tests/CoordinatorFixture.h"

#include <gtest/gtest.h>

#include "platform/async/FireAndForget.h"
#include "platform/async/TaskPool.h"

#include <chrono>

namespace tavlo::app::testing {
namespace {

struct MisbehaviourCase {
    const char* Name;
    // Makes the server misbehave on the path.
    std::function<void(PlaylistServer&, const std::string& path)> Prepare;
    const char* ReasonKey;
    const char* Reason;
};

using HostileServerTest = CoordinatorTest;

async::Task<void> KeepOutcome(async::Task<PlaylistOutcome> work,
                              std::shared_ptr<std::optional<PlaylistOutcome>> kept)
{
    auto outcome = co_await std::move(work);
    *kept = std::move(outcome);
}

// Each way a server can fail a download is said for what it is, and none of them touches the
// playlist the user already has.
TEST_F(HostileServerTest, EachFailureOfTheServerSaysWhichAndKeepsWhatTheUserHad)
{
    // A server that sends less than a kilobyte a second for a second is given up on; the
    // application waits thirty seconds.
    httpHandler_.LowSpeedTime = base::TimeSpan::FromSeconds(1);
    Build();
    server_.Set("/kept.m3u", 200, kAttributePlaylist);
    const auto kept = AddOrReload(SavePlaylist(server_.Address("/kept.m3u"), "Kept"));
    ASSERT_TRUE(kept.Loaded()) << kept.Reason;

    std::string dripped;
    while (dripped.size() < 8000)
        dripped += kAttributePlaylist;
    const MisbehaviourCase cases[] = {
        {"redirect loop",
         [](PlaylistServer& server, const std::string& path) { server.SetRedirect(path, path); },
         kPlaylistRedirectLoopKey, "without end"},
        {"redirect to a file",
         [](PlaylistServer& server, const std::string& path) {
             server.SetRedirect(path, "file:///etc/passwd");
         },
         kPlaylistRedirectRefusedKey, "not a web address"},
        {"drip",
         [&dripped](PlaylistServer& server, const std::string& path) {
             server.SetStreamed(path, dripped, 16, std::nullopt, std::chrono::milliseconds(250));
         },
         kPlaylistServerTooSlowKey, "too slowly"},
        {"cut-off body",
         [](PlaylistServer& server, const std::string& path) {
             server.SetStreamed(path, std::string(kAttributePlaylist) + kAttributePlaylist, 40,
                                150);
         },
         kPlaylistDownloadCutOffKey, "before the whole playlist arrived"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = "/bad" + std::to_string(n++) + ".m3u";
        c.Prepare(server_, path);
        const auto outcome = AddOrReload(SavePlaylist(server_.Address(path), c.Name));
        EXPECT_FALSE(outcome.Loaded());
        EXPECT_EQ(outcome.ReasonKey.value_or(""), c.ReasonKey);
        EXPECT_NE(outcome.Reason.find(c.Reason), std::string::npos) << outcome.Reason;
        EXPECT_EQ(EntriesOf(kept.Playlist).size(), 3u);
    }
}

// A load that waits on its server can be stopped from the loading indicator: nothing stored
// changes, no alert follows, and the playlist is failed, to be loaded again.
TEST_F(HostileServerTest, TheLoadingIndicatorsButtonStopsALoadThatWaits)
{
    server_.Set("/list.m3u", 200, kAttributePlaylist);
    const auto kept = AddOrReload(SavePlaylist(server_.Address("/list.m3u")));
    ASSERT_TRUE(kept.Loaded()) << kept.Reason;
    server_.Hold("/list.m3u");
    auto coordinator = coordinator_;
    PlaylistFeedback::StoppableWork work =
        [coordinator, playlist = kept.Playlist](async::CancellationToken stop) {
            return coordinator->AddOrReloadAsync(playlist, stop);
        };
    auto outcome = std::make_shared<std::optional<PlaylistOutcome>>();
    async::FireAndForget(async::TaskPool::Instance().GetExecutor(),
                         KeepOutcome(feedback_->RunCancellableAsync(std::move(work), {}), outcome));
    ASSERT_TRUE(WaitUntil([&] { return server_.Waiting() == 1 && dialogs_->IsLoadingShown(); }));
    EXPECT_EQ(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::ShowLoading).back().Texts,
              std::vector<std::string>{"Cancel"});

    ASSERT_TRUE(dialogs_->PressLoadingCancel());
    ASSERT_TRUE(WaitUntil([&] { return outcome->has_value() && !dialogs_->IsLoadingShown(); }));
    server_.Release();
    EXPECT_EQ((*outcome)->Failure, PlaylistFailure::Cancelled);
    EXPECT_EQ((*outcome)->Reason, "The load was cancelled.");
    EXPECT_TRUE(dialogs_->CallsOf(mvvm::RecordingDialogService::Kind::Alert).empty());
    EXPECT_EQ(StatesOf(kept.Playlist.Id).back(), int(PlaylistState::Failed));
    EXPECT_EQ(EntriesOf(kept.Playlist).size(), 3u);
}

} // namespace
} // namespace tavlo::app::testing
