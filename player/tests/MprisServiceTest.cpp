#include "player/MprisService.h"

#include "platform/async/MainThread.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "player/PlayerEngine.h"
#include "player/tests/PlayerTestSupport.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>
#include <vlc/vlc.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavlo::player {
namespace {

using namespace testing;

class FakeControl : public IPlaybackControl {
public:
    bool Playing = false;
    std::vector<std::string> Calls;
    bool IsPlaying() const override { return Playing; }
    void Resume() override { Record("Resume"); }
    void Pause() override { Record("Pause"); }
    void Stop() override { Record("Stop"); }

private:
    void Record(const char* call)
    {
        EXPECT_TRUE(async::MainThread::Instance().IsCurrent()) << call;
        Calls.push_back(call);
    }
};

// A private session bus for this test process: dbus-daemon started by us, ended and reaped by
// its pid.
class PrivateBus {
public:
    PrivateBus()
    {
        if (!HasDaemon())
            return;
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const std::string printAddress = "--print-address=" + std::to_string(fds[1]);
        const char* arguments[] = {"dbus-daemon", "--session", "--nofork", printAddress.c_str(),
                                   nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = ::posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr,
                                           const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            pid_ = 0;
            ::close(fds[0]);
            return;
        }
        // The daemon writes its address once it listens; a read that ends without a line
        // means it failed to start.
        char buffer[512];
        std::string line;
        ssize_t got = 0;
        while (line.find('\n') == std::string::npos &&
               (got = ::read(fds[0], buffer, sizeof buffer)) > 0)
            line.append(buffer, std::size_t(got));
        ::close(fds[0]);
        if (const auto end = line.find('\n'); end != std::string::npos)
            address_ = line.substr(0, end);
    }
    ~PrivateBus()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    static bool HasDaemon()
    {
        for (const auto* folder : {"/usr/bin", "/bin", "/usr/local/bin"})
            if (std::filesystem::exists(std::filesystem::path(folder) / "dbus-daemon"))
                return true;
        return false;
    }
    const std::string& Address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = 0;
};

// Calls a method of the player interface from a client connection of its own, on a thread of
// its own, while the test drives the main thread that runs the command. Answers the D-Bus error
// name, empty on success.
std::string CallPlayer(const std::string& address, const std::string& busName,
                       const std::string& method)
{
    auto call = std::async(std::launch::async, [&] {
        sd_bus* client = nullptr;
        sd_bus_new(&client);
        sd_bus_set_address(client, address.c_str());
        sd_bus_set_bus_client(client, 1);
        if (sd_bus_start(client) < 0) {
            sd_bus_unref(client);
            return std::string("no connection");
        }
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        sd_bus_call_method(client, busName.c_str(), MprisService::kObjectPath,
                           "org.mpris.MediaPlayer2.Player", method.c_str(), &error, &reply, "");
        std::string name = error.name ? error.name : "";
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        sd_bus_flush_close_unref(client);
        return name;
    });
    PumpUntil([&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return call.get();
}

std::string ReadStatus(const std::string& address, const std::string& busName)
{
    sd_bus* client = nullptr;
    sd_bus_new(&client);
    sd_bus_set_address(client, address.c_str());
    sd_bus_set_bus_client(client, 1);
    std::string status;
    if (sd_bus_start(client) >= 0) {
        char* text = nullptr;
        if (sd_bus_get_property_string(client, busName.c_str(), MprisService::kObjectPath,
                                       "org.mpris.MediaPlayer2.Player", "PlaybackStatus", nullptr,
                                       &text) >= 0)
            status = text;
        std::free(text);
    }
    sd_bus_flush_close_unref(client);
    return status;
}

struct CommandCase {
    const char* method;
    bool playing;
    bool fails;
    std::vector<std::string> calls;
};

TEST(MprisServiceTest, RunsRemoteCommandsOnTheMainThreadAndAnswersFromThePlayersState)
{
    PrivateBus bus;
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed or did not start, so no session bus";
    base::RecordingLoggerFactory logs;
    auto control = std::make_shared<FakeControl>();
    auto service = MprisService::Start(control, logs.CreateLogger("mpris"), bus.Address());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->BusName(), MprisService::kBusName);

    const std::vector<CommandCase> cases = {
        {"Play", true, true, {}},
        {"Play", false, false, {"Resume"}},
        {"Pause", true, false, {"Pause"}},
        {"Pause", false, true, {}},
        {"Stop", true, false, {"Stop"}},
        {"Stop", false, true, {}},
        {"PlayPause", true, false, {"Pause"}},
        {"PlayPause", false, false, {"Resume"}},
        {"Next", true, false, {}},
    };
    for (const auto& c : cases) {
        control->Playing = c.playing;
        control->Calls.clear();
        const auto error = CallPlayer(bus.Address(), service->BusName(), c.method);
        EXPECT_EQ(error, c.fails ? MprisService::kCommandFailedError : "")
            << c.method << (c.playing ? " while playing" : " while not playing");
        EXPECT_EQ(control->Calls, c.calls) << c.method;
    }
}

TEST(MprisServiceTest, PublishesThePlaybackStatus)
{
    PrivateBus bus;
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed or did not start, so no session bus";
    base::RecordingLoggerFactory logs;
    auto service = MprisService::Start(std::make_shared<FakeControl>(), logs.CreateLogger("mpris"),
                                       bus.Address());
    ASSERT_NE(service, nullptr);

    EXPECT_EQ(ReadStatus(bus.Address(), service->BusName()), "Stopped");
    for (const auto& [status, text] :
         {std::pair{MprisService::PlaybackStatus::Playing, "Playing"},
          std::pair{MprisService::PlaybackStatus::Paused, "Paused"},
          std::pair{MprisService::PlaybackStatus::Stopped, "Stopped"}}) {
        service->SetPlaybackStatus(status);
        EXPECT_EQ(ReadStatus(bus.Address(), service->BusName()), text);
    }

    // A second player on the same bus takes the per-process name.
    auto second = MprisService::Start(std::make_shared<FakeControl>(), logs.CreateLogger("mpris"),
                                      bus.Address());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->BusName(), service->BusName());
    EXPECT_EQ(ReadStatus(bus.Address(), second->BusName()), "Stopped");
}

TEST(MprisServiceTest, FollowsTheEnginesPlaybackState)
{
    PrivateBus bus;
    if (bus.Address().empty())
        GTEST_SKIP() << "dbus-daemon is not installed or did not start, so no session bus";
    base::RecordingLoggerFactory logs;
    auto engine =
        std::make_shared<PlayerEngine>(std::make_shared<FixedOptions>(TestEngineOptions()), nullptr,
                                       nullptr, nullptr, FastSettings());
    auto service = MprisService::Start(engine, logs.CreateLogger("mpris"), bus.Address());
    ASSERT_NE(service, nullptr);
    service->Follow(*engine);
    bool playing = false;
    auto subscription = engine->Playing.Subscribe([&] { playing = true; });

    engine->Play(FileUri(TestClip()));
    libvlc_media_player_set_rate(engine->MediaPlayer(), 0.25f);
    ASSERT_TRUE(PumpUntil([&] { return playing; }));
    EXPECT_EQ(ReadStatus(bus.Address(), service->BusName()), "Playing");

    engine->Stop();
    EXPECT_EQ(ReadStatus(bus.Address(), service->BusName()), "Stopped");
}

TEST(MprisServiceTest, StaysOffWithoutABus)
{
    base::RecordingLoggerFactory logs;
    tavlo::testing::TempDir folder;
    const auto address = "unix:path=" + (folder / "no-bus").string();
    EXPECT_EQ(
        MprisService::Start(std::make_shared<FakeControl>(), logs.CreateLogger("mpris"), address),
        nullptr);
    EXPECT_TRUE(logs.Contains("No session bus"));
}

} // namespace
} // namespace tavlo::player
