// The real executable, run as a user would run it, in a child process with its own folders.

#include "TavloRun.h"
#include "platform/base/DataFolderLock.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavlo {
namespace {

namespace fs = std::filesystem;
using apptest::ReadFolder;

// The console core: every run starts with --headless.
class HeadlessRun : public apptest::TavloRun {
public:
    explicit HeadlessRun(const fs::path& home) : TavloRun(home, {"--headless"}) {}
    HeadlessRun& Playlist(const fs::path& playlist)
    {
        Arguments({"--headless", "--playlist", playlist.string()});
        return *this;
    }
};

void MakeFolder(const fs::path& path, mode_t mode)
{
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
}

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

struct StartCase {
    std::string name;
    // Breaks something in the home folder before the run.
    std::function<void(const fs::path& home, HeadlessRun& run)> prepare;
    // Each of these, with HOME replaced by the home folder, is on standard error.
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const StartCase& c)
{
    return out << c.name;
}

class HeadlessStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(HeadlessStartTest, FailsWithTheReasonAndThePathAndExitCodeOne)
{
    tavlo::testing::TempDir home;
    HeadlessRun run(home.Path());
    GetParam().prepare(home.Path(), run);
    run.Run();
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    for (auto expected : GetParam().expected) {
        for (auto at = expected.find("HOME"); at != std::string::npos; at = expected.find("HOME"))
            expected.replace(at, 4, home.Path().string());
        EXPECT_NE(run.standardError.find(expected), std::string::npos)
            << "\"" << expected << "\" is not in:\n"
            << run.standardError;
    }
}

// An XDG variable names a regular file where a folder belongs.
StartCase VariableNamesAFile(const std::string& name, const std::string& variable)
{
    return {name,
            [variable](const fs::path& home, HeadlessRun& run) {
                WriteFile(home / "a-file", "x");
                run.Set(variable, (home / "a-file").string());
            },
            {"tavlo: cannot start: cannot create the folder HOME/a-file/tavlo: HOME/a-file is a "
             "file, not a folder"}};
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, HeadlessStartTest,
    ::testing::Values(
        StartCase{
            "UnwritableConfigFolder",
            [](const fs::path& home, HeadlessRun&) { MakeFolder(home / "config/tavlo", 0500); },
            {"tavlo: cannot start: cannot write HOME/config/tavlo/preferences.tmp: "
             "Permission denied"}},
        StartCase{
            "PreferencesIsAFolder",
            [](const fs::path& home, HeadlessRun&) {
                MakeFolder(home / "config/tavlo/preferences", 0700);
            },
            {"tavlo: cannot start: cannot read the preferences HOME/config/tavlo/preferences: "
             "it is not a regular file"}},
        StartCase{"UnreadablePreferences",
                  [](const fs::path& home, HeadlessRun&) {
                      WriteFile(home / "config/tavlo/preferences", "app.launch_count=7\n");
                      ::chmod((home / "config/tavlo/preferences").c_str(), 0200);
                  },
                  {"tavlo: cannot start: cannot read the preferences "
                   "HOME/config/tavlo/preferences: Permission denied"}},
        VariableNamesAFile("DataVariableNamesAFile", "XDG_DATA_HOME"),
        VariableNamesAFile("StateVariableNamesAFile", "XDG_STATE_HOME"),
        VariableNamesAFile("ConfigVariableNamesAFile", "XDG_CONFIG_HOME"),
        StartCase{"FullDisk",
                  [](const fs::path&, HeadlessRun& run) { run.LimitFileSize(0); },
                  {"tavlo: cannot start: the disk holding the database at "
                   "HOME/data/tavlo/tavlo.db is full",
                   ": free some space and try again",
                   "tavlo: cannot write the log file HOME/state/tavlo/logs/"}},
        StartCase{"DamagedDatabase",
                  [](const fs::path& home, HeadlessRun&) {
                      WriteFile(home / "data/tavlo/tavlo.db", std::string(8192, 'g'));
                  },
                  {"tavlo: cannot start: the database at HOME/data/tavlo/tavlo.db is damaged",
                   ": move it away to start afresh"}},
        StartCase{"ReadOnlyDatabase",
                  [](const fs::path& home, HeadlessRun&) {
                      WriteFile(home / "data/tavlo/tavlo.db", "");
                      ::chmod((home / "data/tavlo/tavlo.db").c_str(), 0400);
                  },
                  {"tavlo: cannot start: the database at HOME/data/tavlo/tavlo.db cannot be "
                   "written (Permission denied)",
                   ": give your user write access to it"}}),
    [](const auto& info) { return info.param.name; });

TEST(HeadlessRunTest, ASecondProcessOnTheDataFolderSaysSoAndLeavesIt)
{
    tavlo::testing::TempDir home;
    const auto held = base::DataFolderLock::Acquire(home / "data/tavlo");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<base::DataFolderLock>>(held));

    HeadlessRun run(home.Path());
    run.Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find("tavlo: another Tavlo process (process " +
                                     std::to_string(::getpid()) + ") is using the data folder " +
                                     (home / "data/tavlo").string()),
              std::string::npos)
        << run.standardError;
    EXPECT_FALSE(fs::exists(home / "data/tavlo/tavlo.db")) << "the second process wrote";
}

// A playlist large enough that its first add outgrows the room left on the disk.
void WriteLargePlaylist(const fs::path& path, int entries)
{
    std::ofstream out(path);
    out << "#EXTM3U\n";
    for (int i = 0; i < entries; ++i)
        out << "#EXTINF:-1 group-title=\"Group " << i % 50 << "\",Channel number " << i
            << " with a name long enough to take room\nhttp://example.com/stream/" << i
            << ".m3u8\n";
}

TEST(HeadlessRunTest, AFullDiskOnTheFirstAddSaysTheDiskIsFull)
{
    tavlo::testing::TempDir home;
    WriteLargePlaylist(home / "big.m3u", 20000);
    HeadlessRun run(home.Path());
    run.Playlist(home / "big.m3u").LimitFileSize(1 << 20);
    run.Run();
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    // The playlist is written while it is read, so the store's own message says so.
    const std::string full = "There is not enough disk space to store the playlist";
    EXPECT_NE(run.standardError.find(full), std::string::npos) << run.standardError;
    EXPECT_NE(ReadFolder(home / "state/tavlo/logs").find(full), std::string::npos)
        << "the log does not say why";
}

// Names, addresses and the playlist's own path as the user gave it, each with a secret in it.
TEST(HeadlessRunTest, NoSecretReachesTheTerminalOrTheLog)
{
    tavlo::testing::TempDir home;
    const auto playlist = home / "pl.m3u";
    WriteFile(playlist, "#EXTM3U\n"
                        "#EXTINF:-1,http://bob:hunter2@srv.tv/live\n"
                        "http://srv.tv/a.m3u8#password=hunter2\n"
                        "#EXTINF:-1,Plain\n"
                        "http://srv.tv/get.php?username=bob&password=hunter2\n");
    for (const auto& given :
         {playlist.string(), playlist.string() + "?username=bob&password=hunter2"}) {
        HeadlessRun run(home.Path());
        run.Playlist(given);
        run.Run();
        EXPECT_EQ(run.standardOutput.find("hunter2"), std::string::npos) << run.standardOutput;
        EXPECT_EQ(run.standardError.find("hunter2"), std::string::npos) << run.standardError;
        const auto logs = ReadFolder(home / "state/tavlo/logs");
        EXPECT_FALSE(logs.empty());
        EXPECT_EQ(logs.find("hunter2"), std::string::npos) << logs;
    }
}

// A playlist with lines a server must not send: each one left out is said on the terminal and
// in the log, and the good entries are stored.
TEST(HeadlessRunTest, EveryLineLeftOutOfAPlaylistIsSaid)
{
    tavlo::testing::TempDir home;
    std::string text = "#EXTM3U\n#EXTINF:-1,Good\nhttp://srv.tv/good.ts\n"
                       "#EXTINF:-1,Script\njavascript:alert(1)\n"
                       "#EXTINF:-1,Huge\nhttp://srv.tv/" +
                       std::string(3 << 20, 'x') + "\n#EXTINF:-1,Last\nhttp://srv.tv/last.ts\n";
    WriteFile(home / "pl.m3u", text);
    HeadlessRun run(home.Path());
    run.Playlist(home / "pl.m3u");
    run.Run();
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    // "Huge" lost its address line and names no entry: "Last" takes the next address.
    EXPECT_NE(run.standardOutput.find("Tavlo: 2 entries of"), std::string::npos)
        << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("Tavlo: 2 lines of the playlist were skipped (first: "
                                      "address of the scheme \"javascript:\""),
              std::string::npos)
        << run.standardOutput;
    EXPECT_NE(ReadFolder(home / "state/tavlo/logs").find("2 lines skipped"), std::string::npos);
}

// Preferences that are not a preferences file are kept aside, said once, and never overwritten.
TEST(HeadlessRunTest, GarbagePreferencesAreKeptAsideAndSaid)
{
    tavlo::testing::TempDir home;
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) & 0xff);
    WriteFile(home / "config/tavlo/preferences", garbage);
    HeadlessRun run(home.Path());
    run.Run();
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(home / "config/tavlo"))
        if (entry.path().filename().string().starts_with("preferences.broken-"))
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(tavlo::testing::ReadFile(kept[0]), garbage);
    EXPECT_NE(run.standardError.find("it was kept as " + kept[0].string()), std::string::npos)
        << run.standardError;
    EXPECT_NE(ReadFolder(home / "state/tavlo/logs").find("kept as"), std::string::npos);
}

struct ModeCase {
    std::string path;
    unsigned expected;
};

// Under umask 000, with an older version's wider folder and files already there.
TEST(HeadlessRunTest, EverythingTavloOwnsIsOwnerOnly)
{
    tavlo::testing::TempDir home;
    MakeFolder(home / "data/tavlo", 0755);
    MakeFolder(home / "state/tavlo/logs", 0777);
    WriteFile(home / "config/tavlo/preferences", "app.launch_count=1\n");
    ::chmod((home / "config/tavlo/preferences").c_str(), 0644);
    const mode_t previous = ::umask(0);
    HeadlessRun run(home.Path());
    run.Run();
    ::umask(previous);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;

    std::vector<ModeCase> cases = {
        {"data/tavlo", 0700},
        {"data/tavlo/tavlo.db", 0600},
        {"data/tavlo/" + std::string(base::DataFolderLock::kFileName), 0600},
        {"state/tavlo", 0700},
        {"state/tavlo/logs", 0700},
        {"config/tavlo", 0700},
        {"config/tavlo/preferences", 0600}};
    for (const auto& entry : fs::directory_iterator(home / "state/tavlo/logs"))
        cases.push_back({fs::relative(entry.path(), home.Path()).string(), 0600});
    for (const auto& suffix : {"-wal", "-shm"})
        if (fs::exists(home / ("data/tavlo/tavlo.db" + std::string(suffix))))
            cases.push_back({"data/tavlo/tavlo.db" + std::string(suffix), 0600});
    for (const auto& c : cases) {
        struct stat info {};
        ASSERT_EQ(::stat((home / c.path).c_str(), &info), 0) << c.path;
        EXPECT_EQ(info.st_mode & 07777, c.expected) << c.path << " is " << std::oct << info.st_mode;
    }
}

} // namespace
} // namespace tavlo
