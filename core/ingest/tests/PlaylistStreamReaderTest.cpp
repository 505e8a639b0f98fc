/*
 * Checks that a playlist can be read from a stream that cannot be rewound, although detection has
 * to look at its beginning first. Generated playlists larger than the detection window go through
 * the stream reader, and the groups must equal those a parser gives for the same text on a
 * seekable stream. Further tests fix the contract between parsers and sinks: a group is announced
 * before its entries, and entries come in batches.
 */
#include "core/ingest/PlaylistStreamReader.h"
#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/ParsedGroupCollector.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "core/ingest/SimplePlaylistParser.h"
#include "core/ingest/tests/PlaylistTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <set>
#include <sstream>

namespace tavlo::ingest {
namespace {

// A download as it arrives: small pieces, and no way back (the default seek fails).
class SocketLikeBuffer : public std::streambuf {
public:
    explicit SocketLikeBuffer(std::string text) : text_(std::move(text)) {}

protected:
    // Called when the current piece is used up. It exposes the next one without copying, so text_
    // must not change while the buffer is read. A text of 4000 bytes arrives as 1500, 1500 and
    // 1000, followed by the end of file.
    int_type underflow() override
    {
        if (position_ >= text_.size())
            return traits_type::eof();
        const auto n = std::min<std::size_t>(kPiece, text_.size() - position_);
        char* begin = text_.data() + position_;
        setg(begin, begin, begin + n);
        position_ += n;
        // The conversion goes through unsigned char, so a byte 0xFF in the text is not mistaken
        // for the end of file.
        return traits_type::to_int_type(*begin);
    }

private:
    static constexpr std::size_t kPiece = 1500;
    std::string text_;
    std::size_t position_ = 0;
};

// Well over the 64 KiB the detection reads, and over several batches.
std::string AttributePlaylist(int entries)
{
    std::string text = "#EXTM3U\r\n";
    for (int i = 0; i < entries; ++i)
        text += "#EXTINF:-1 tvg-id=\"id" + std::to_string(i) + "\" tvg-name=\"Name " +
                std::to_string(i) + "\" group-title=\"G" + std::to_string(i % 7) + "\",Title " +
                std::to_string(i) + "\r\nhttp://host/" + std::to_string(i) + "\r\n";
    return text;
}

// The same with what a careless writer leaves: a byte-order mark, CR-only line ends, bytes that
// are not UTF-8, a long address now and then, and blank lines.
std::string OddAttributePlaylist(int entries)
{
    std::string text = "\xEF\xBB\xBF#EXTM3U\r";
    for (int i = 0; i < entries; ++i) {
        const auto n = std::to_string(i);
        text += "#EXTINF:-1 tvg-id=\"id" + n + "\" tvg-name=\"Caf\xE9 " + n +
                "\" group-title=\"G\xE9" + std::to_string(i % 5) + "\",T\xEAte " + n + "\r\r";
        // Entries 0, 97, 194 and so on get an address of over 70000 bytes. That is more than 64
        // KiB, so already the first address runs past what detection reads, and the line has to be
        // joined again from both parts.
        text += "http://host/" + n + std::string(i % 97 == 0 ? 70000 : 0, 'x') + "\r";
    }
    return text;
}

std::string SimplePlaylist(int entries)
{
    std::string text = "#EXTM3U\n";
    for (int i = 0; i < entries; ++i) {
        // Every 500 entries a heading written as an entry opens a new block. It names a group and
        // does not count as an entry, so 3000 entries stay 3000 despite six headings.
        if (i % 500 == 0)
            text += "#EXTINF:-1,----- Block " + std::to_string(i / 500) + " -----\nhttp://h\n";
        text +=
            "#EXTINF:-1,Entry " + std::to_string(i) + "\nhttp://host/" + std::to_string(i) + "\n";
    }
    return text;
}

struct Reading {
    std::optional<std::int32_t> kind;
    std::vector<ParsedGroup> groups;
};

// Runs detection and parsing in one call over the piecewise buffer. The groups are taken from the
// collector only after the read has returned, when the last batch is in.
Reading ReadNonSeekable(const std::string& text)
{
    const PlaylistStreamReader reader(
        std::make_shared<PlaylistFormatDetector>(),
        std::make_shared<PlaylistParserResolver>(std::vector<std::shared_ptr<PlaylistParser>>{
            std::make_shared<SimplePlaylistParser>(),
            std::make_shared<AttributePlaylistParser>()}));
    SocketLikeBuffer buffer(text);
    std::istream stream(&buffer);
    ParsedGroupCollector collector;
    Reading reading;
    reading.kind = reader.Read(stream, collector);
    reading.groups = collector.TakeGroups();
    return reading;
}

// Each case is read twice, directly by the parser that fits it and through detection, so a byte
// lost or repeated where the two reads meet shows up as a difference.
TEST(PlaylistStreamReaderTest, ReadsANonSeekableStreamWithoutLosingWhatDetectionRead)
{
    struct Case {
        const char* name;
        std::string text;
        std::int32_t kind;
        std::shared_ptr<PlaylistParser> parser;
    };
    const Case cases[] = {
        {"attribute playlist", AttributePlaylist(3000), kAttributePlaylistKind,
         std::make_shared<AttributePlaylistParser>()},
        {"simple playlist", SimplePlaylist(3000), kSimplePlaylistKind,
         std::make_shared<SimplePlaylistParser>()},
        {"attribute playlist, odd bytes", OddAttributePlaylist(3000), kAttributePlaylistKind,
         std::make_shared<AttributePlaylistParser>()},
    };
    for (const auto& c : cases) {
        // A shorter text could fit entirely into the detection window, and the test would no
        // longer cover the passage from the stored beginning to the rest of the stream.
        ASSERT_GT(c.text.size(), 64u * 1024) << c.name;
        std::istringstream seekable(c.text);
        const auto expected = c.parser->Parse(seekable);
        const auto reading = ReadNonSeekable(c.text);
        EXPECT_EQ(reading.kind, c.kind) << c.name;
        std::size_t entries = 0;
        for (const auto& group : reading.groups)
            entries += group.Channels.size();
        // Guards against both readings losing the same entries, which the comparison below could
        // not see.
        EXPECT_EQ(entries, 3000u) << c.name;
        EXPECT_EQ(test::Describe(reading.groups), test::Describe(expected)) << c.name;
    }
}

TEST(PlaylistStreamReaderTest, AStreamWithoutContentGivesNoKindAndNothingToTheSink)
{
    // An empty stream and one of blank lines count alike as having no content.
    for (const std::string text : {"", "\n\n  \r\n"}) {
        const auto reading = ReadNonSeekable(text);
        EXPECT_FALSE(reading.kind);
        EXPECT_TRUE(reading.groups.empty());
    }
}

// Records the order of the calls a parser makes.
class RecordingSink : public PlaylistSink {
public:
    void OnGroup(ParsedGroup group) override
    {
        // A group is announced without channels; its entries follow separately and refer to it by
        // id.
        EXPECT_TRUE(group.Channels.empty());
        announced.insert(group.Id);
        order.push_back(group.Id);
    }
    void OnEntries(std::span<ParsedChannel> entries) override
    {
        batchSizes.push_back(entries.size());
        for (const auto& entry : entries) {
            // Checked during the call, because afterwards the set would also hold groups announced
            // too late.
            if (!announced.contains(entry.GroupId))
                entriesBeforeTheirGroup++;
            // Copied, since the span is only lent for the call and its entries may be filled
            // again.
            lastUrl = entry.Url.value_or("");
        }
    }

    std::set<std::int32_t> announced;
    std::vector<std::int32_t> order;
    std::vector<std::size_t> batchSizes;
    int entriesBeforeTheirGroup = 0;
    std::string lastUrl;
};

TEST(PlaylistStreamReaderTest, ParsersHandOverBatchesAfterTheirGroups)
{
    const std::pair<std::shared_ptr<PlaylistParser>, std::string> cases[] = {
        {std::make_shared<AttributePlaylistParser>(), AttributePlaylist(2500)},
        {std::make_shared<SimplePlaylistParser>(), SimplePlaylist(2500)},
    };
    for (const auto& [parser, text] : cases) {
        std::istringstream stream(text);
        RecordingSink sink;
        parser->Parse(stream, sink);
        // Expects two full batches and a smaller rest, which holds for batch sizes from 834 to
        // 1249. With 1000 it would be 1000, 1000 and 500. For a size outside that range the number
        // of entries has to change as well.
        const std::vector<std::size_t> batches{PlaylistParser::kBatchSize,
                                               PlaylistParser::kBatchSize,
                                               2500 - 2 * PlaylistParser::kBatchSize};
        EXPECT_EQ(sink.batchSizes, batches) << parser->Kind();
        // A group may be announced while entries of earlier groups still wait in the batch; only
        // an entry ahead of its own group is wrong.
        EXPECT_EQ(sink.entriesBeforeTheirGroup, 0) << parser->Kind();
        // Group ids must not fall from one announcement to the next.
        EXPECT_TRUE(std::is_sorted(sink.order.begin(), sink.order.end())) << parser->Kind();
        // The last entry has number 2499, so this shows that the incomplete batch was handed over
        // at the end.
        EXPECT_EQ(sink.lastUrl, "http://host/2499") << parser->Kind();
    }
}

TEST(PlaylistStreamReaderTest, TheCollectorRefusesAnEntryOfAnUnknownGroup)
{
    ParsedGroupCollector collector;
    ParsedChannel entry;
    // No group was announced to this collector, so id 3 has nowhere to go. It must throw, as
    // dropping the entry would lose it silently.
    entry.GroupId = 3;
    std::vector<ParsedChannel> entries{entry};
    EXPECT_THROW(collector.OnEntries(entries), std::logic_error);
}

} // namespace
} // namespace tavlo::ingest
