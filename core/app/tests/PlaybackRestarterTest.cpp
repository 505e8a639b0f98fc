#include "core/app/PlaybackRestarter.h"

#include "platform/async/MainThread.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/Waiting.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

class FakePlayer : public IRestartablePlayer {
public:
    base::Event<>& PlaybackStarted() override { return started; }
    base::Event<>& PlaybackFailed() override { return failed; }
    base::Event<>& PlaybackEnded() override { return ended; }
    base::TimeSpan CurrentPosition() const override { return position; }

    base::Event<> started;
    base::Event<> failed;
    base::Event<> ended;
    base::TimeSpan position;
};

struct OpenCall {
    std::string Address;
    std::any Extra;
    std::optional<base::TimeSpan> Start;
    std::int32_t Option = 0;
};

class RecordingOpener : public IPlaybackOpener {
public:
    async::Task<bool> OpenAsync(std::string address, std::any extra,
                                std::optional<base::TimeSpan> start, std::int32_t option) override
    {
        calls.push_back(OpenCall{address, extra, start, option});
        if (fail)
            throw std::runtime_error("cannot open");
        co_return true;
    }
    std::vector<OpenCall> calls;
    bool fail = false;
};

class FixedOption : public IPlaybackOptionSource {
public:
    std::int32_t PlaybackOption() override { return 7; }
};

// Sees the playback-started event.
class StartWatchingRestarter : public PlaybackRestarter {
public:
    using PlaybackRestarter::PlaybackRestarter;
    int Started = 0;

protected:
    void OnPlayerEvent() override { ++Started; }
    friend class PlaybackRestarter;
};

using tavlo::testing::RunMainUntilIdle;

class PlaybackRestarterTest : public ::testing::Test {
protected:
    std::shared_ptr<PlaybackRestarter> Make()
    {
        return PlaybackRestarter::Create(player, opener, std::make_shared<FixedOption>(), logs);
    }
    static std::shared_ptr<PlayableItem> Item(std::optional<std::string> address)
    {
        return std::make_shared<PlayableItem>(PlayableItem{std::move(address)});
    }

    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::shared_ptr<base::RecordingLoggerFactory> logs =
        std::make_shared<base::RecordingLoggerFactory>();
};

TEST_F(PlaybackRestarterTest, OpensTheItemFromTheStart)
{
    const auto restarter = Make();
    const auto item = Item("http://127.0.0.1/live/1.ts");
    async::SyncWait(restarter->OpenAsync(item, std::string("extra")));
    EXPECT_EQ(restarter->CurrentItem(), item);
    ASSERT_EQ(opener->calls.size(), 1u);
    EXPECT_EQ(opener->calls[0].Address, "http://127.0.0.1/live/1.ts");
    EXPECT_EQ(std::any_cast<std::string>(opener->calls[0].Extra), "extra");
    EXPECT_FALSE(opener->calls[0].Start.has_value());
    EXPECT_EQ(opener->calls[0].Option, 7);
}

TEST_F(PlaybackRestarterTest, WithoutAddressNothingOpensNowOrOnRestart)
{
    const auto restarter = Make();
    for (auto item : {std::shared_ptr<PlayableItem>(), Item(std::nullopt)}) {
        async::SyncWait(restarter->OpenAsync(item, {}));
        EXPECT_EQ(restarter->CurrentItem(), item);
        player->failed.Raise();
        player->ended.Raise();
        RunMainUntilIdle();
    }
    EXPECT_TRUE(opener->calls.empty());
}

TEST_F(PlaybackRestarterTest, BothRestartEventsReopenAtTheCurrentPosition)
{
    const auto restarter = Make();
    async::SyncWait(restarter->OpenAsync(Item("http://127.0.0.1/live/1.ts"), 1));
    player->position = base::TimeSpan::FromSeconds(42);
    player->failed.Raise();
    player->position = base::TimeSpan::FromSeconds(50);
    player->ended.Raise();
    RunMainUntilIdle();
    ASSERT_EQ(opener->calls.size(), 3u);
    EXPECT_EQ(opener->calls[1].Start, base::TimeSpan::FromSeconds(42));
    EXPECT_EQ(opener->calls[2].Start, base::TimeSpan::FromSeconds(50));
    EXPECT_FALSE(opener->calls[1].Extra.has_value());
    EXPECT_EQ(opener->calls[2].Option, 7);
}

TEST_F(PlaybackRestarterTest, TheStartedEventOpensNothingButReachesSubclasses)
{
    const auto restarter = PlaybackRestarter::Create<StartWatchingRestarter>(
        player, opener, std::make_shared<FixedOption>(), logs);
    async::SyncWait(restarter->OpenAsync(Item("http://127.0.0.1/live/1.ts"), {}));
    player->started.Raise();
    RunMainUntilIdle();
    EXPECT_EQ(opener->calls.size(), 1u);
    EXPECT_EQ(restarter->Started, 1);
}

TEST_F(PlaybackRestarterTest, AStreamThatKeepsFailingIsNotReopenedForever)
{
    const auto restarter = Make();
    async::SyncWait(restarter->OpenAsync(Item("http://user:secret@127.0.0.1/live/1.ts"), {}));
    for (int i = 0; i < 10; ++i) {
        player->failed.Raise();
        RunMainUntilIdle();
    }
    EXPECT_EQ(opener->calls.size(), 1u + PlaybackRestarter::kMaxRestarts);
    EXPECT_TRUE(logs->Contains("restarts in a row"));

    // Playback that starts again allows new restarts.
    player->started.Raise();
    player->failed.Raise();
    RunMainUntilIdle();
    EXPECT_EQ(opener->calls.size(), 2u + PlaybackRestarter::kMaxRestarts);
    EXPECT_FALSE(logs->Contains("secret"));
}

TEST_F(PlaybackRestarterTest, OpenFailures)
{
    const auto restarter = Make();
    opener->fail = true;
    EXPECT_THROW(async::SyncWait(restarter->OpenAsync(Item("http://127.0.0.1/1.ts"), {})),
                 std::runtime_error);
    // A failing restart is logged, never thrown into the player's raise.
    player->failed.Raise();
    RunMainUntilIdle();
    EXPECT_EQ(opener->calls.size(), 2u);
    EXPECT_TRUE(logs->Contains("cannot open"));
}

TEST_F(PlaybackRestarterTest, AGoneRestarterIsNoLongerCalled)
{
    auto restarter = Make();
    async::SyncWait(restarter->OpenAsync(Item("http://127.0.0.1/1.ts"), {}));
    restarter.reset();
    player->failed.Raise();
    RunMainUntilIdle();
    EXPECT_EQ(opener->calls.size(), 1u);
}

} // namespace
} // namespace tavlo::app
