/*
 * Checks the permission bits of the folders and files that AppFolders, RollingLogFile and
 * Preferences create or find. Each ModeCase may prepare a state, then performs one action and
 * names the path to inspect. The umask is cleared for these cases, so a narrow mode must come from
 * the code under test and not from the user's settings. A separate test covers the error text and
 * a missing file.
 */
#include "platform/base/OwnerOnlyFiles.h"

#include "platform/base/AppFolders.h"
#include "platform/base/Preferences.h"
#include "platform/base/RollingLogFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavlo::base {
namespace {

namespace fs = std::filesystem;
using tavlo::testing::TempDir;

unsigned ModeOf(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 01000; // no such path: never an expected mode
    // 07777 drops the file type but keeps the set-id and sticky bits, so an unexpected one of
    // those fails the comparison too.
    return info.st_mode & 07777;
}

// chmod sets the exact mode whatever the umask, but only on the last folder; parents made on the
// way keep their default mode.
void MakeFolder(const fs::path& path, mode_t mode)
{
    fs::create_directories(path);
    ::chmod(path.c_str(), mode);
}

void MakeFile(const fs::path& path, mode_t mode, std::string_view content = "x\n")
{
    // The mode given to open is reduced by the umask and ignored for an existing file, so fchmod
    // sets it again afterwards.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::fchmod(fd, mode);
    ::close(fd);
}

// Points an XDG variable somewhere else for one call, then back.
template <typename F> auto WithVariable(const char* name, const fs::path& value, F call)
{
    // A variable that was unset comes back as an empty one, which the XDG rules treat the same
    // way.
    const std::string previous = std::getenv(name) ? std::getenv(name) : "";
    ::setenv(name, value.c_str(), 1);
    auto result = call();
    ::setenv(name, previous.c_str(), 1);
    return result;
}

// Gives a fixed local time, so the log file name is known in advance. The month stays 0, which is
// January, and the date is 2026-01-05. Noon keeps well away from a change of date, and tm_isdst of
// -1 lets mktime work out daylight saving.
std::chrono::system_clock::time_point Noon()
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mday = 5;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

void AppendLogLine(const fs::path& folder)
{
    RollingLogFile::Options options;
    options.folder = folder;
    options.now = Noon;
    RollingLogFile log(options);
    log.Append("line");
    log.Flush();
}

// The name becomes part of the test's name, so it must be unique and contain only letters and
// digits. The path is relative to the temporary folder that both functions receive as root.
struct ModeCase {
    std::string name;
    std::function<void(const fs::path& root)> before;
    std::function<void(const fs::path& root)> act;
    std::string path;
    unsigned expected;
};

// Lets gtest print the case's name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ModeCase& c)
{
    return out << c.name;
}

// Every case runs under umask 000, the widest a user can set.
class OwnerOnlyFilesTest : public ::testing::TestWithParam<ModeCase> {
protected:
    // umask returns the mask it replaces. It belongs to the whole process, so TearDown has to
    // restore it for later tests.
    void SetUp() override { previousMask_ = ::umask(0); }
    void TearDown() override { ::umask(previousMask_); }

private:
    mode_t previousMask_ = 022;
};

TEST_P(OwnerOnlyFilesTest, WhatTavloOwnsIsOwnerOnly)
{
    TempDir dir;
    const auto& c = GetParam();
    // Calling an empty std::function throws, and kNothingBefore is empty.
    if (c.before)
        c.before(dir.Path());
    c.act(dir.Path());
    // The message repeats the mode in octal, since gtest prints the compared numbers in decimal.
    EXPECT_EQ(ModeOf(dir / c.path), c.expected) << std::oct << ModeOf(dir / c.path);
}

const auto kNothingBefore = std::function<void(const fs::path&)>{};

// The cases separate what Tavlo creates from what was there before: new parents of its folders
// become 0700, while an existing parent keeps its mode. Its own folders and files are narrowed
// even if they already exist. A leftover prefs.tmp with mode 0666 must not pass that mode on to
// prefs.
INSTANTIATE_TEST_SUITE_P(
    Modes, OwnerOnlyFilesTest,
    ::testing::Values(
        ModeCase{"ExistingAppFolderIsNarrowed",
                 [](const fs::path& root) { MakeFolder(root / "data/tavlo", 0755); },
                 [](const fs::path& root) {
                     WithVariable("XDG_DATA_HOME", root / "data",
                                  [] { return AppFolders::Data(); });
                 },
                 "data/tavlo", 0700},
        ModeCase{"NewAppFolderAndItsNewParents", kNothingBefore,
                 [](const fs::path& root) {
                     WithVariable("XDG_STATE_HOME", root / "new/state",
                                  [] { return AppFolders::State(); });
                 },
                 "new/state/tavlo", 0700},
        ModeCase{"NewParentOfAnAppFolder", kNothingBefore,
                 [](const fs::path& root) {
                     // The action is the same as in the case before, but the topmost new parent is
                     // inspected.
                     WithVariable("XDG_STATE_HOME", root / "new/state",
                                  [] { return AppFolders::State(); });
                 },
                 "new", 0700},
        ModeCase{"ExistingParentOfAnAppFolderIsLeftAlone",
                 [](const fs::path& root) { MakeFolder(root / "home", 0755); },
                 [](const fs::path& root) {
                     // The folder named by the variable may be shared with other programs, so its
                     // 0755 has to survive.
                     WithVariable("XDG_CACHE_HOME", root / "home",
                                  [] { return AppFolders::Cache(); });
                 },
                 "home", 0755},
        ModeCase{"NewLogFolder", kNothingBefore,
                 [](const fs::path& root) { AppendLogLine(root / "logs"); }, "logs", 0700},
        ModeCase{"ExistingLogFolderIsNarrowed",
                 [](const fs::path& root) { MakeFolder(root / "logs", 0777); },
                 [](const fs::path& root) { AppendLogLine(root / "logs"); }, "logs", 0700},
        ModeCase{"NewLogFile", kNothingBefore,
                 [](const fs::path& root) { AppendLogLine(root / "logs"); },
                 "logs/tavlo-2026-01-05.log", 0600},
        ModeCase{"ExistingLogFileIsNarrowed",
                 [](const fs::path& root) {
                     MakeFolder(root / "logs", 0755);
                     // The name must match the date from Noon, or the append would create a new
                     // file and leave this one untouched.
                     MakeFile(root / "logs/tavlo-2026-01-05.log", 0644);
                 },
                 [](const fs::path& root) { AppendLogLine(root / "logs"); },
                 "logs/tavlo-2026-01-05.log", 0600},
        ModeCase{"NewPreferencesFolder", kNothingBefore,
                 [](const fs::path& root) { Preferences(root / "config/prefs").Set("k", "v"); },
                 "config", 0700},
        ModeCase{"NewPreferencesFile", kNothingBefore,
                 [](const fs::path& root) { Preferences(root / "prefs").Set("k", "v"); }, "prefs",
                 0600},
        ModeCase{"ExistingPreferencesFileIsNarrowedOnLoad",
                 [](const fs::path& root) { MakeFile(root / "prefs", 0644, "k=v\n"); },
                 [](const fs::path& root) { Preferences prefs(root / "prefs"); }, "prefs", 0600},
        ModeCase{"LeftoverTemporaryPreferencesFile",
                 [](const fs::path& root) { MakeFile(root / "prefs.tmp", 0666); },
                 [](const fs::path& root) { Preferences(root / "prefs").Set("k", "v"); }, "prefs",
                 0600}),
    [](const auto& info) { return info.param.name; });

TEST(OwnerOnlyFilesFailureTest, NamesThePathAndTheReason)
{
    TempDir dir;
    MakeFile(dir / "file", 0600);
    try {
        // The parent is a regular file, so creation has to fail. The message must give both the
        // folder asked for and the part of the path that blocked it.
        OwnerOnlyFiles::CreateFolder(dir / "file" / "tavlo");
        FAIL() << "a folder under a file was made";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot create the folder " +
                                             (dir / "file/tavlo").string() + ": " +
                                             (dir / "file").string() + " is a file, not a folder");
    }
    // A file that does not exist is no error for NarrowFile.
    EXPECT_NO_THROW(OwnerOnlyFiles::NarrowFile(dir / "missing"));
}

} // namespace
} // namespace tavlo::base
