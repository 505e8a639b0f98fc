#include "core/app/playlists/PlaylistContentReader.h"
#include "core/app/playlists/PlaylistFileBuffer.h"
#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/SimplePlaylistParser.h"
#include "core/models/ChannelModelFields.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <iterator>
#include <streambuf>
#include <string>
#include <vector>

namespace tavlo::app {
namespace {

// Hands out a text in small pieces like a socket and cannot seek, so that a reader which needs
// to go back to the start loses what it had already taken.
class PieceBuffer : public std::streambuf {
public:
    PieceBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}

protected:
    int_type underflow() override
    {
        if (next_ >= text_.size())
            return traits_type::eof();
        const auto count = std::min(piece_, text_.size() - next_);
        std::copy_n(text_.data() + next_, count, window_.data());
        next_ += count;
        setg(window_.data(), window_.data(), window_.data() + count);
        return traits_type::to_int_type(window_[0]);
    }

private:
    std::string text_;
    std::size_t piece_;
    std::size_t next_ = 0;
    std::vector<char> window_ = std::vector<char>(4096);
};

PlaylistContentReader MakeReader()
{
    auto parsers = std::make_shared<ingest::PlaylistParserResolver>(
        std::vector<std::shared_ptr<ingest::PlaylistParser>>{
            std::make_shared<ingest::SimplePlaylistParser>(),
            std::make_shared<ingest::AttributePlaylistParser>()});
    return PlaylistContentReader(std::make_shared<ingest::PlaylistFormatDetector>(), parsers);
}

// Several groups used in turn, episodes among the entries, well over the detection's look-ahead.
std::string LargeAttributePlaylist()
{
    std::string text = "#EXTM3U\n";
    const char* groups[] = {"News", "Films", "Shows", "Sport"};
    for (int i = 0; i < 3000; ++i) {
        const std::string title =
            i % 7 == 0 ? "Show " + std::to_string(i) + " S01E02" : "Entry " + std::to_string(i);
        text += "#EXTINF:-1 tvg-id=\"id" + std::to_string(i) + "\" group-title=\"" +
                groups[(i / 5) % 4] + "\"," + title + "\nhttp://streams.test/" + std::to_string(i) +
                (i % 3 == 0 ? ".mp4" : "") + "\n";
    }
    return text;
}

std::string SimplePlaylist()
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "http://streams.test/simple/" + std::to_string(i) + "\n";
    return text;
}

// What a reading holds, in order, as one comparable list of texts.
std::vector<std::string> Summary(const PlaylistReading& reading)
{
    std::vector<std::string> lines;
    lines.push_back(reading.Failure.value_or("") + "|" + std::to_string(reading.EntryCount));
    for (const auto& group : reading.Groups) {
        lines.push_back("group " + group.Name.value_or("-"));
        for (const auto& entry : group.Entries.value_or(std::vector<models::PlaylistEntry>{}))
            lines.push_back(std::to_string(models::Position(entry)) + " " +
                            models::Name(entry).value_or("-") + " " +
                            models::StreamAddress(entry).value_or("-") + " " +
                            std::to_string(models::Kind(entry).value_or(-1)) + " " +
                            std::to_string(models::SeasonNumber(entry).value_or(-1)));
    }
    return lines;
}

TEST(PlaylistContentReaderTest, AStreamThatCannotSeekGivesWhatTheWholeBytesGive)
{
    const auto reader = MakeReader();
    struct Case {
        const char* Name;
        std::string Text;
    };
    const Case cases[] = {
        {"attribute playlist", LargeAttributePlaylist()},
        {"simple playlist", SimplePlaylist()},
        {"not a playlist", std::string(70000, 'x')},
        {"no entries", "#EXTM3U\n#EXTINF:-1,Lonely title\n\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto whole = reader.Read(c.Text);
        PieceBuffer pieces(c.Text, 1500);
        std::istream stream(&pieces);
        const auto streamed = reader.Read(stream);
        EXPECT_EQ(Summary(streamed), Summary(whole));
        EXPECT_EQ(streamed.Recognised, whole.Recognised);
    }
    // The large cases are read whole, nothing lost to the detection.
    EXPECT_EQ(reader.Read(LargeAttributePlaylist()).EntryCount, 3000u);
    EXPECT_EQ(reader.Read(std::string("#EXTM3U\n#EXTINF:-1,Lonely title\n\n"))
                  .Failure.value_or("")
                  .rfind("no entries found: ", 0),
              0u);
}

// A server's playlist with an entry of every kind a hostile one sends: each bad line is left out
// and counted with its reason, every good entry is kept.
TEST(PlaylistContentReaderTest, EveryLineLeftOutIsCountedAndSaid)
{
    using namespace std::string_literals;
    const auto reader = MakeReader();
    std::string text = "#EXTM3U\n#EXTINF:-1 tvg-id=\"a\",Good\nhttp://srv.tv/good.ts\n";
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "data:text/plain,x", "../../etc/shadow"})
        text += std::string("#EXTINF:-1,Bad\n") + address + "\n";
    text += "#EXTINF:-1,Nul\nhttp://127.0.0.1/a\0b.ts\n"s;
    text += "#EXTINF:-1,Na\0med\nhttp://srv.tv/named.ts\n"s;
    text += "#EXTINF:-1,Huge\nhttp://srv.tv/" + std::string(2 << 20, 'x') + "\n";
    text += "#EXTINF:-1 tvg-logo=\"" + std::string(2 << 20, 'l') + "\",Logo\nhttp://srv.tv/l.ts\n";
    text += "#EXTINF:-1,Last\nhttp://srv.tv/last.ts\n";

    const auto fromServer = reader.Read(text, PlaylistOrigin::Server);
    std::vector<std::string> names;
    for (const auto& group : fromServer.Groups)
        for (const auto& entry : *group.Entries)
            names.push_back(models::Name(entry).value_or("-"));
    // The huge address line goes, and its entry line's name goes to the next address, whose own
    // entry line was too long to keep.
    EXPECT_EQ(names, (std::vector<std::string>{"Good", "Named", "Huge", "Last"}));
    EXPECT_EQ(fromServer.EntryCount, 4u);
    // Four schemes, the NUL address, the huge address line and the huge entry line.
    EXPECT_EQ(fromServer.Skipped, 7);
    EXPECT_EQ(fromServer.Changed, 1);
    EXPECT_EQ(fromServer.FirstSkipReason, "address of the scheme \"file:\", which does not play");
    EXPECT_FALSE(fromServer.Failure);

    // A file on this computer may name files, but never a script or an address with a NUL.
    const auto fromFile = reader.Read(text, PlaylistOrigin::LocalFile);
    EXPECT_EQ(fromFile.EntryCount, 6u);
    EXPECT_EQ(fromFile.Skipped, 5);
}

TEST(PlaylistFileBufferTest, AFileThatGrowsBeyondTheLimitStopsThereAndSaysWhy)
{
    tavlo::testing::TempDir folder;
    const auto path = folder / "list.m3u";
    const std::string text = LargeAttributePlaylist();
    std::ofstream(path, std::ios::binary) << text;
    struct Case {
        std::uint64_t Limit;
        bool OverLimit;
    };
    const Case cases[] = {{text.size(), false}, {text.size() - 1, true}, {100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Limit);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
        ASSERT_TRUE(file);
        PlaylistFileBuffer buffer(std::move(file), c.Limit);
        std::istream stream(&buffer);
        const std::string read{std::istreambuf_iterator<char>(stream), {}};
        EXPECT_EQ(buffer.OverLimit(), c.OverLimit);
        EXPECT_EQ(buffer.Error().has_value(), c.OverLimit);
        if (c.OverLimit) {
            EXPECT_LE(read.size(), c.Limit);
            EXPECT_EQ(buffer.Error(), "The playlist file grew beyond the limit while it was read.");
        } else {
            EXPECT_EQ(read, text);
        }
    }
}

} // namespace
} // namespace tavlo::app
