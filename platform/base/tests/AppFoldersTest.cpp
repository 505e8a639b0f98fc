/*
 * Checks where AppFolders puts its folders by changing the XDG variables of the test process for
 * the length of one call.
 */
#include "platform/base/AppFolders.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace tavlo::base {
namespace {

TEST(AppFoldersTest, FollowsTheXdgVariablesAndCreatesOwnerOnlyFolders)
{
    tavlo::testing::TempDir dir;
    const std::string previous = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    // The variable is put back before the first assertion, so a failing ASSERT cannot leave it
    // changed for later tests.
    const auto data = AppFolders::Data();
    ::setenv("XDG_DATA_HOME", previous.c_str(), 1);

    EXPECT_EQ(data, dir / "tavlo");
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(AppFoldersTest, RelativeXdgPathsAreIgnored)
{
    const std::string previous = std::getenv("XDG_CACHE_HOME");
    ::setenv("XDG_CACHE_HOME", "relative/path", 1);
    const auto cache = AppFolders::Cache();
    ::setenv("XDG_CACHE_HOME", previous.c_str(), 1);
    // A relative value counts as if it were unset, which leads to the default below HOME.
    EXPECT_EQ(cache, std::filesystem::path(std::getenv("HOME")) / ".cache" / "tavlo");
}

} // namespace
} // namespace tavlo::base
