/*
 * Checks which file suffix a recording gets from the address of its stream.
 */
#include "core/viewmodels/services/RecordingFiles.h"

#include <gtest/gtest.h>

namespace tavlo::viewmodels {
namespace {

TEST(RecordingFilesTest, TheSuffixFollowsTheStreamsMediaFileOrIsATransportStream)
{
    RecordingFiles files(nullptr);
    // Only the path counts: "clip.avi" in a query gives .ts, and a fragment after .mp3 is ignored.
    // Upper case is lowered, and an .m3u8 playlist also gives .ts.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"http://host/movie/user/pass/123.mp4", ".mp4"},
        {"http://host/series/1/2/3.MKV", ".mkv"},
        {"http://host/live/user/pass/99.ts", ".ts"},
        {"http://host/live/channel.m3u8?token=a.mp4", ".ts"},
        {"http://host/watch?file=clip.avi", ".ts"},
        {"http://host.example/live/7", ".ts"},
        {"http://host/audio/track.mp3#start", ".mp3"},
        {"", ".ts"},
    };
    for (const auto& [address, suffix] : cases)
        EXPECT_EQ(files.GetFileSuffix(address), suffix) << address;
}

} // namespace
} // namespace tavlo::viewmodels
