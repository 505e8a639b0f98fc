#include "platform/base/Preferences.h"

#include "testing/FileText.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavlo::base {
namespace {

using tavlo::testing::TempDir;

TEST(PreferencesTest, ValuesSurviveReopenWithAwkwardText)
{
    TempDir dir;
    const auto path = dir / "prefs";
    {
        Preferences prefs(path);
        prefs.Set("plain", "value");
        prefs.Set("with=equals", "a=b\\c\nnext line");
        prefs.SetInt("count", -42);
        prefs.SetBool("flag", true);
        prefs.Set("empty", "");
        prefs.Set("gone", "x");
        prefs.Remove("gone");
    }
    Preferences reopened(path);
    EXPECT_EQ(reopened.Get("plain"), "value");
    EXPECT_EQ(reopened.Get("with=equals"), "a=b\\c\nnext line");
    EXPECT_EQ(reopened.GetInt("count"), -42);
    EXPECT_EQ(reopened.GetBool("flag"), true);
    EXPECT_EQ(reopened.Get("empty"), "");
    EXPECT_FALSE(reopened.Contains("gone"));
    EXPECT_EQ(reopened.GetOr("missing", "fallback"), "fallback");
    EXPECT_FALSE(reopened.GetInt("plain").has_value());
}

TEST(PreferencesTest, FileIsReadableByItsOwnerOnly)
{
    TempDir dir;
    Preferences prefs(dir / "prefs");
    prefs.Set("k", "v");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "prefs").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(PreferencesTest, MissingFileIsAnEmptyStore)
{
    TempDir dir;
    Preferences prefs(dir / "nothing-here");
    EXPECT_FALSE(prefs.Get("anything").has_value());
}

// A writer killed at an arbitrary moment leaves either an older or a newer complete file.
TEST(PreferencesTest, SurvivesAWriterKilledMidWrite)
{
    TempDir dir;
    const auto path = dir / "prefs";
    const std::string::size_type payloadSize = 256 * 1024;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        Preferences prefs(path);
        for (int i = 0;; ++i) {
            prefs.Set("payload", std::to_string(i) + ":" +
                                     std::string(payloadSize, static_cast<char>('a' + i % 26)));
            if (i == 3) {
                const char signal = 1;
                (void)!::write(ready[1], &signal, 1);
            }
        }
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Preferences after(path);
    const auto payload = after.Get("payload");
    ASSERT_TRUE(payload.has_value());
    const auto colon = payload->find(':');
    ASSERT_NE(colon, std::string::npos);
    const int counter = std::stoi(payload->substr(0, colon));
    EXPECT_GE(counter, 3);
    EXPECT_EQ(payload->size() - colon - 1, payloadSize);
    EXPECT_EQ(payload->find_first_not_of(static_cast<char>('a' + counter % 26), colon + 1),
              std::string::npos);
    // And the store stays writable.
    after.Set("payload", "small");
    EXPECT_EQ(Preferences(path).Get("payload"), "small");
}

// A path that is there but cannot be read is not an empty store: the first change would
// replace whatever it holds.
TEST(PreferencesTest, AFolderInPlaceOfTheFileIsRefusedByName)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "prefs");
    try {
        Preferences prefs(dir / "prefs");
        FAIL() << "a folder was read as an empty store";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot read the preferences " + (dir / "prefs").string() +
                      ": it is not a regular file (a folder?); move it away");
    }
}

// A write that fails for want of space leaves the old file and no half-written temporary one.
TEST(PreferencesTest, AFullDiskKeepsTheOldFile)
{
    TempDir dir;
    const auto path = dir / "prefs";
    Preferences(path).Set("kept", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Preferences prefs(path);
        try {
            prefs.Set("big", std::string(8192, 'x'));
        } catch (const std::runtime_error& e) {
            const bool named = std::string(e.what()).find(path.string() + ".tmp: File too large") !=
                               std::string::npos;
            ::_exit(named ? 0 : 2);
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the message lacks the path or reason, 3: no failure";
    EXPECT_EQ(Preferences(path).Get("kept"), "old");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

// Content this store never wrote is kept aside byte for byte under a dated name, said once, and
// the store starts empty instead of overwriting it with its next change.
TEST(PreferencesTest, AFileOfGarbageIsKeptAsideAndNeverOverwritten)
{
    std::mt19937 random(39);
    std::string noise(5000, '\0');
    for (auto& byte : noise)
        byte = static_cast<char>(random() & 0xff);
    const std::pair<const char*, std::string> cases[] = {
        {"random bytes", noise},
        {"a line without a key", "app.launch_count=3\nthis is not a setting\n"},
        {"an empty key", "=value\n"},
        {"a NUL byte", std::string("app.name=a\0b\n", 13)},
    };
    for (const auto& [name, content] : cases) {
        TempDir dir;
        const auto path = dir / "preferences";
        std::ofstream(path, std::ios::binary) << content;
        Preferences prefs(path);
        ASSERT_TRUE(prefs.BrokenCopy()) << name;
        EXPECT_EQ(prefs.BrokenCopy()->parent_path(), dir.Path()) << name;
        EXPECT_TRUE(prefs.BrokenCopy()->filename().string().starts_with("preferences.broken-"))
            << name;
        EXPECT_EQ(tavlo::testing::ReadFile(*prefs.BrokenCopy()), content) << name;
        EXPECT_NE(prefs.BrokenCopyNotice().find(prefs.BrokenCopy()->string()), std::string::npos)
            << name;
        EXPECT_FALSE(prefs.Contains("app.launch_count")) << name;
        prefs.Set("app.launch_count", "1");
        EXPECT_EQ(tavlo::testing::ReadFile(*prefs.BrokenCopy()), content) << name;
        // The next start reads the new file and keeps nothing more aside.
        EXPECT_FALSE(Preferences(path).BrokenCopy()) << name;
    }
}

// What the store writes itself, control bytes and another system's line ends included, is read
// back as it was and never counted as damage.
TEST(PreferencesTest, ItsOwnFileIsNeverTakenForGarbage)
{
    TempDir dir;
    const auto path = dir / "preferences";
    Preferences(path).Set("odd", std::string("tab\tbell\aend\x01", 13));
    Preferences reopened(path);
    EXPECT_FALSE(reopened.BrokenCopy());
    EXPECT_EQ(reopened.Get("odd"), std::string("tab\tbell\aend\x01", 13));
    EXPECT_TRUE(reopened.BrokenCopyNotice().empty());

    std::ofstream(dir / "edited", std::ios::binary) << "# comment\r\napp.launch_count=4\r\n";
    Preferences edited(dir / "edited");
    EXPECT_FALSE(edited.BrokenCopy());
    EXPECT_EQ(edited.GetInt("app.launch_count"), 4);
}

} // namespace
} // namespace tavlo::base
