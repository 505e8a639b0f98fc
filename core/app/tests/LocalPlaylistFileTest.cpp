#include "CoordinatorFixture.h"

#include "core/app/playlists/LocalPlaylistFile.h"
#include "testing/TempDir.h"

#include <fstream>

namespace tavlo::app::testing {
namespace {

TEST(LocalPlaylistPathTest, OnlyAbsolutePathsAndFileAddressesOfThisComputerAreLocal)
{
    struct Case {
        const char* Address;
        std::optional<std::string> Expected;
    };
    const Case cases[] = {
        {"/home/me/list.m3u", "/home/me/list.m3u"},
        {"file:///home/me/list.m3u", "/home/me/list.m3u"},
        {"FILE:///home/me/list.m3u", "/home/me/list.m3u"},
        {"file://localhost/home/me/list.m3u", "/home/me/list.m3u"},
        {"file:///home/me/my%20list.m3u", "/home/me/my list.m3u"},
        {"file:///home/me/broken%2", "/home/me/broken%2"},
        {"file://otherhost/list.m3u", std::nullopt},
        {"file://", std::nullopt},
        {"http://host/list.m3u", std::nullopt},
        {"list.m3u", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Address);
        const auto path = LocalPlaylistPath(c.Address);
        if (c.Expected)
            EXPECT_EQ(path, std::filesystem::path(*c.Expected));
        else
            EXPECT_FALSE(path.has_value());
    }
}

TEST(LocalPlaylistPathTest, AMissingFileOrAFolderIsAnErrorNotData)
{
    tavlo::testing::TempDir folder;
    EXPECT_TRUE(ReadLocalPlaylist(folder / "missing.m3u", kMaxPlaylistBytes).Error.has_value());
    EXPECT_TRUE(ReadLocalPlaylist(folder.Path(), kMaxPlaylistBytes).Error.has_value());
    EXPECT_FALSE(ReadLocalPlaylist(folder.Path(), kMaxPlaylistBytes).Data.has_value());
}

TEST_F(CoordinatorTest, APlaylistFileOnThisComputerIsStoredLikeADownloadedOne)
{
    tavlo::testing::TempDir folder;
    const auto path = folder / "local list.m3u";
    std::ofstream(path, std::ios::binary) << kAttributePlaylist;
    const auto playlist = SavePlaylist("file://" + path.string());

    AddOrReload(playlist);

    EXPECT_EQ(StatesOf(playlist.Id), (std::vector<int>{5, 2, 6, 0}));
    EXPECT_EQ(EntriesOf(playlist).size(), 3u);
}

} // namespace
} // namespace tavlo::app::testing
