#include "core/app/playlists/PlaylistBytePipe.h"

#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <string>
#include <thread>

namespace tavlo::app {
namespace {

std::string ReadAll(PlaylistBytePipe& pipe)
{
    std::istream stream(&pipe);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(PlaylistBytePipe, CarriesEveryByteInOrderThroughASmallWindow)
{
    PlaylistBytePipe pipe(1 << 20, 64);
    std::string expected;
    for (int i = 0; i < 2000; ++i)
        expected += "line " + std::to_string(i) + "\n";
    std::thread writer([&] {
        // Pieces larger and smaller than the window.
        for (std::size_t at = 0; at < expected.size();) {
            const std::size_t size =
                std::min<std::size_t>(at % 3 == 0 ? 100 : 7, expected.size() - at);
            pipe.Write(std::string_view(expected).substr(at, size));
            at += size;
        }
        pipe.Finish();
    });
    const auto read = ReadAll(pipe);
    writer.join();
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(pipe.Error());
}

TEST(PlaylistBytePipe, AFailedDownloadEndsTheStreamAndSaysWhy)
{
    PlaylistBytePipe pipe(1 << 20);
    pipe.Write("#EXTM3U\n#EXTINF:-1,Half");
    pipe.Fail("The playlist server could not be reached.");

    EXPECT_EQ(ReadAll(pipe), "") << "bytes of a failed download are not the playlist";
    EXPECT_EQ(pipe.Error(), "The playlist server could not be reached.");
    EXPECT_FALSE(pipe.OverLimit());
}

TEST(PlaylistBytePipe, BytesBeyondTheLimitStopTheWriterAndTheReader)
{
    PlaylistBytePipe pipe(10);
    pipe.Write("0123456789");
    EXPECT_THROW(pipe.Write("x"), PlaylistBytePipe::ReaderStopped);

    EXPECT_EQ(ReadAll(pipe), "");
    EXPECT_TRUE(pipe.OverLimit());
    ASSERT_TRUE(pipe.Error());
    EXPECT_NE(pipe.Error()->find("more than the limit of 10 bytes"), std::string::npos);
}

TEST(PlaylistBytePipe, AReaderThatStopsReleasesAWaitingWriter)
{
    PlaylistBytePipe pipe(1 << 20, 8);
    bool stopped = false;
    std::thread writer([&] {
        try {
            pipe.Write("12345678");
            // The window is full: this write waits until the reader takes bytes or stops.
            pipe.Write("more");
            pipe.Write("and more");
        } catch (const PlaylistBytePipe::ReaderStopped&) {
            stopped = true;
        }
    });
    pipe.StopReading();
    writer.join();
    EXPECT_TRUE(stopped);
    EXPECT_THROW(pipe.Write("late"), PlaylistBytePipe::ReaderStopped);
}

} // namespace
} // namespace tavlo::app
