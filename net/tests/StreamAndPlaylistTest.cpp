#include "net/PlaylistContentProbe.h"
#include "net/StreamUrlVariants.h"
#include "platform/async/SyncWait.h"
#include "platform/base/RecordingLoggerFactory.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::net {
namespace {

using List = std::vector<std::string>;

TEST(StreamUrlVariantsTest, Cases)
{
    const std::vector<std::pair<std::string, List>> cases = {
        {"http://h/live/1.ts", {"http://h/live/1.ts"}},
        {"http://h/play?output=mp4", {"http://h/play?output=mp4"}},
        {"http://h/play?output=", {"http://h/play?output="}},
        {"", {""}},
        {"http://h/play?id=1&output=ts&x=2",
         {"http://h/play?id=1&output=ts&x=2", "http://h/play?id=1&output=m3u8&x=2"}},
        {"http://h/play?output=m3u8&id=1#f",
         {"http://h/play?output=ts&id=1#f", "http://h/play?output=m3u8&id=1#f"}},
        {"http://h/play?OUTPUT=TS", {"http://h/play?OUTPUT=TS", "http://h/play?OUTPUT=m3u8"}},
        {"http://h/play?myoutput=ts", {"http://h/play?myoutput=ts"}},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(BuildStreamUrlVariants(address), expected) << address;
}

class PlaylistContentProbeTest : public ::testing::Test {
protected:
    base::RecordingLoggerFactory loggers;
    PlaylistContentProbe probe{loggers.CreateLogger("probe")};
};

TEST_F(PlaylistContentProbeTest, FindsTheMarkerLine)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {"#EXTM3U\n#EXTINF:-1,News\nhttp://h/1.ts\n", true},
        {"#extm3u url-tvg=\"x\"\r\n", true},
        {"\xef\xbb\xbf#EXTM3U", true},
        {std::string("\xff\xfe#\0E\0X\0T\0M\0"
                     "3\0U\0\n\0",
                     18),
         true},
        {"<html>#EXTM3U</html>", false},
        {"\n\n  \nhello\n#EXTM3U", true},
        {"#EXTINF:-1,no header\nhttp://h/1.ts", false},
    };
    for (const auto& [text, expected] : cases) {
        auto stream = std::make_shared<std::istringstream>(text);
        EXPECT_EQ(async::SyncWait(probe.ProbeAsync(stream, true)), expected) << text;
        EXPECT_EQ(stream->tellg(), 0) << "rewound after the probe";
    }
}

TEST_F(PlaylistContentProbeTest, ProbesFiles)
{
    tavlo::testing::TempDir folder;
    std::ofstream(folder / "list.m3u") << "#EXTM3U\n";
    std::ofstream(folder / "page.html") << "<html/>";
    EXPECT_TRUE(async::SyncWait(probe.ProbeFileAsync((folder / "list.m3u").string())));
    EXPECT_FALSE(async::SyncWait(probe.ProbeFileAsync((folder / "page.html").string())));
    EXPECT_FALSE(async::SyncWait(probe.ProbeFileAsync((folder / "absent").string())));
}

} // namespace
} // namespace tavlo::net
