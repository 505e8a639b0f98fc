/*
 * Runs MprisService on a private D-Bus session bus and looks at it from outside, through the
 * connections MprisClient opens. A command travels from a client thread over the bus to the main
 * thread, where FakeControl records it, so the test has to keep pumping the main thread until the
 * answer is in. Properties are answered by the bus thread, so the tests read them directly,
 * without a pump. The last two tests replace the fake by a real engine and the bus by an address
 * nobody listens on. Without dbus-daemon, the tests that need a bus are skipped.
 */
#include "player/MprisService.h"

#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "player/PlayerEngine.h"
#include "player/tests/MprisClient.h"
#include "player/tests/PlayerTestSupport.h"
#include "testing/PrivateSessionBus.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <vlc/vlc.h>

#include <future>

namespace tavlo::player {
namespace {

using namespace testing;

// Stands in for both interfaces the service commands, so that all recorded calls land in one list
// in their order. Commands do not change Playing; the state a test sets holds until the test sets
// it again.
class FakeControl : public IPlaybackControl, public IAdjacentPlayback {
public:
    bool Playing = false;
    std::vector<std::string> Calls;
    bool IsPlaying() const override { return Playing; }
    void Resume() override { Record("Resume"); }
    void Pause() override { Record("Pause"); }
    void Stop() override { Record("Stop"); }
    // Only the sign counts here: a positive offset is recorded as Next, anything else as Previous.
    void PlayAdjacent(int offset) override { Record(offset > 0 ? "Next" : "Previous"); }

private:
    void Record(const char* call)
    {
        // Calls has no lock; it stays consistent because commands arrive on the same thread the
        // test reads it from.
        EXPECT_TRUE(async::MainThread::Instance().IsCurrent()) << call;
        Calls.push_back(call);
    }
};

// Runs the client's call while the test drives the main thread that runs the command.
std::string CallPlayer(const MprisClient& client, const std::string& method,
                       const std::string& strayText = {})
{
    auto call = client.Call(method, strayText);
    // A zero wait only asks whether the answer is there. Blocking in get() first would hang,
    // because the command needs this very thread to run before the client gets its reply.
    PumpUntil([&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return call.get();
}

// One remote call: the state the player is in beforehand, the error the client must see and the
// commands that must reach the control.
struct CommandCase {
    const char* method;
    bool playing;
    // The D-Bus error the call answers; none when it succeeds.
    const char* error;
    std::vector<std::string> calls;
    // An argument sent along, which no method takes.
    const char* strayText = "";
};

TEST(MprisServiceTest, RunsRemoteCommandsOnTheMainThreadAndAnswersFromThePlayersState)
{
    // Declared before the service, so it is destroyed after it and the service can still leave a
    // living bus.
    tavlo::testing::PrivateSessionBus bus;
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed or did not start, so no session bus";
    base::RecordingLoggerFactory logs;
    auto control = std::make_shared<FakeControl>();
    // The control is passed twice, once for the playback commands and once for Next and Previous.
    auto service = MprisService::Start(control, logs.CreateLogger("mpris"), bus.Address(), control);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->BusName(), MprisService::kBusName);

    constexpr const char* kFailed = MprisService::kCommandFailedError;
    constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
    // Play while playing, and Pause or Stop while not playing, fail and reach nothing. PlayPause
    // chooses by the state: playing gives Pause, otherwise Resume. The stray rows use calls that
    // would succeed without the argument, so their empty list shows that the arguments are checked
    // before the command runs.
    const std::vector<CommandCase> cases = {
        {"Play", true, kFailed, {}},
        {"Play", false, "", {"Resume"}},
        {"Pause", true, "", {"Pause"}},
        {"Pause", false, kFailed, {}},
        {"Stop", true, "", {"Stop"}},
        {"Stop", false, kFailed, {}},
        {"PlayPause", true, "", {"Pause"}},
        {"PlayPause", false, "", {"Resume"}},
        {"Next", true, "", {"Next"}},
        {"Previous", false, "", {"Previous"}},
        {"PlayPause", true, kInvalidArgs, {}, "stray"},
        {"Stop", true, kInvalidArgs, {}, "stray"},
    };
    const MprisClient client(bus.Address(), service->BusName());
    for (const auto& c : cases) {
        control->Playing = c.playing;
        control->Calls.clear();
        const auto error = CallPlayer(client, c.method, c.strayText);
        EXPECT_EQ(error, c.error) << c.method
                                  << (c.playing ? " while playing" : " while not playing")
                                  << " with '" << c.strayText << "'";
        EXPECT_EQ(control->Calls, c.calls) << c.method;
    }
    // A call it refused is in the log, and the service goes on answering.
    EXPECT_TRUE(logs.Contains("unexpected arguments"));
    // Set again because the last row left one recorded state behind and Pause succeeds only while
    // playing.
    control->Playing = true;
    EXPECT_EQ(CallPlayer(client, "Pause"), "");
}

TEST(MprisServiceTest, PublishesThePlaybackStatusAndTheTitle)
{
    tavlo::testing::PrivateSessionBus bus;
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed or did not start, so no session bus";
    base::RecordingLoggerFactory logs;
    // Started without an adjacent playback, which the service accepts.
    auto service = MprisService::Start(std::make_shared<FakeControl>(), logs.CreateLogger("mpris"),
                                       bus.Address());
    ASSERT_NE(service, nullptr);

    const MprisClient client(bus.Address(), service->BusName());
    // The desktop names the player by its desktop entry, whose icon it shows.
    EXPECT_EQ(client.TextProperty(MprisClient::kRootInterface, "Identity"), "Tavlo");
    EXPECT_EQ(client.TextProperty(MprisClient::kRootInterface, "DesktopEntry"), "tavlo");
    EXPECT_EQ(client.Status(), "Stopped");
    for (const auto& [status, text] :
         {std::pair{MprisService::PlaybackStatus::Playing, "Playing"},
          std::pair{MprisService::PlaybackStatus::Paused, "Paused"},
          std::pair{MprisService::PlaybackStatus::Stopped, "Stopped"}}) {
        // The status is read right after the setter with no pump between, so the new value has to
        // be visible to clients once the setter returns.
        service->SetPlaybackStatus(status);
        EXPECT_EQ(client.Status(), text);
    }

    // What plays shows as the title; before anything played there is none.
    EXPECT_EQ(client.Title(), "");
    // The empty title comes last to check that a shown title can be taken away again. Title()
    // answers empty for a missing entry as well as for an empty one, so either form passes.
    for (const auto* title : {"Tavlo News", "Tavlo Sport", ""}) {
        service->SetTitle(title);
        EXPECT_EQ(client.Title(), title);
    }

    // A second player on the same bus takes the per-process name.
    auto second = MprisService::Start(std::make_shared<FakeControl>(), logs.CreateLogger("mpris"),
                                      bus.Address());
    // The first service is still alive here and holds the well-known name, so the second must
    // start under another one instead of giving up.
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->BusName(), service->BusName());
    EXPECT_EQ(MprisClient(bus.Address(), second->BusName()).Status(), "Stopped");
}

TEST(MprisServiceTest, FollowsTheEnginesPlaybackState)
{
    tavlo::testing::PrivateSessionBus bus;
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed or did not start, so no session bus";
    base::RecordingLoggerFactory logs;
    auto engine =
        std::make_shared<PlayerEngine>(std::make_shared<FixedOptions>(TestEngineOptions()), nullptr,
                                       nullptr, nullptr, FastSettings());
    auto service = MprisService::Start(engine, logs.CreateLogger("mpris"), bus.Address());
    ASSERT_NE(service, nullptr);
    // From here the status comes from the engine's own events; this test never calls
    // SetPlaybackStatus.
    service->Follow(*engine);
    bool playing = false;
    auto subscription = engine->Playing.Subscribe([&] { playing = true; });

    engine->Play(FileUri(TestClip()));
    // Slowed to a quarter, so the clip is still running when the client asks for the status.
    libvlc_media_player_set_rate(engine->MediaPlayer(), 0.25f);
    ASSERT_TRUE(PumpUntil([&] { return playing; }));
    const MprisClient client(bus.Address(), service->BusName());
    EXPECT_EQ(client.Status(), "Playing");

    engine->Stop();
    // No pump after Stop: the status has to change within the Stop call itself.
    EXPECT_EQ(client.Status(), "Stopped");
}

TEST(MprisServiceTest, StaysOffWithoutABus)
{
    base::RecordingLoggerFactory logs;
    tavlo::testing::TempDir folder;
    // Nothing listens at this path in a fresh folder, so connecting fails. Start must then answer
    // null and log the reason, not throw.
    const auto address = "unix:path=" + (folder / "no-bus").string();
    EXPECT_EQ(
        MprisService::Start(std::make_shared<FakeControl>(), logs.CreateLogger("mpris"), address),
        nullptr);
    EXPECT_TRUE(logs.Contains("No session bus"));
}

} // namespace
} // namespace tavlo::player
