/*
 * Checks how the demo's playlist is rewritten on reading, so that its relative stream and logo
 * addresses work from anywhere. Small playlists in a temporary folder cover the rewriting and the
 * error for a missing file. The bundled playlist is then checked against the files on disk.
 */
#include "app/shell/demo/DemoPlaylist.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::shell {
namespace {

TEST(DemoPlaylist, RelativeAddressesBecomeFileAddressesOfTheDemoFolder)
{
    tavlo::testing::TempDir folder;
    // Line endings are mixed on purpose, as the result must hold no carriage return. Just the
    // first entry has a tvg-id, and it alone becomes a guide channel.
    std::ofstream(folder / "demo.m3u")
        << "#EXTM3U\r\n"
           "#EXTINF:-1 tvg-id=\"tavlo.news\" tvg-logo=\"logos/news one.png\" group-title=\"News\","
           "Tavlo News\r\n"
           "live/news.ts\r\n"
           "#EXTINF:-1 tvg-name=\"Remote\" tvg-logo=\"https://example.org/r.png\",Remote\n"
           "https://example.org/r.ts\n"
           "#EXTINF:-1,Absolute\n"
           "/srv/films/a.mp4\n";
    const auto playlist = DemoPlaylist::Read(folder.Path());
    const auto base = "file://" + std::filesystem::weakly_canonical(folder.Path()).string();
    const auto& text = playlist.Text();
    EXPECT_NE(text.find("tvg-logo=\"" + base + "/logos/news%20one.png\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("\n" + base + "/live/news.ts\n"), std::string::npos) << text;
    EXPECT_NE(text.find("tvg-logo=\"https://example.org/r.png\""), std::string::npos);
    EXPECT_NE(text.find("\nhttps://example.org/r.ts\n"), std::string::npos);
    // An absolute path stays a plain path and gets no file scheme.
    EXPECT_NE(text.find("\n/srv/films/a.mp4\n"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    ASSERT_EQ(playlist.GuideChannels().size(), 1u);
    EXPECT_EQ(playlist.GuideChannels()[0].id, "tavlo.news");
    EXPECT_EQ(playlist.GuideChannels()[0].name, "Tavlo News");
}

TEST(DemoPlaylist, TheBundledDemoHasOnlyLocalStreams)
{
    const auto playlist = DemoPlaylist::Read(TAVLO_DEMO_DIR);
    std::istringstream lines(playlist.Text());
    int streams = 0;
    for (std::string line; std::getline(lines, line);) {
        // The empty check comes first because front() on an empty string is undefined.
        if (line.empty() || line.front() == '#')
            continue;
        ++streams;
        ASSERT_TRUE(line.starts_with("file:///")) << line;
        EXPECT_TRUE(std::filesystem::exists(line.substr(7))) << line;
    }
    EXPECT_EQ(streams, 8);
    EXPECT_EQ(playlist.GuideChannels().size(), 3u);
}

TEST(DemoPlaylist, AMissingDemoSaysWhichFile)
{
    tavlo::testing::TempDir folder;
    try {
        DemoPlaylist::Read(folder.Path());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The message must hold the full path, not just the file name.
        EXPECT_NE(std::string(error.what()).find((folder / "demo.m3u").string()),
                  std::string::npos);
    }
}

} // namespace
} // namespace tavlo::shell
