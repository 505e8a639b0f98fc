/*
 * Checks how the kind of a playlist is detected from its first lines and how that kind selects a
 * parser. Detection yields 0 for plain entries and 1 once an attribute name appears as a token of
 * its own among the first five non-blank lines. The last test joins both steps on one stream, as a
 * caller would.
 */
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "core/ingest/SimplePlaylistParser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavlo::ingest {
namespace {

// One input with the return value and the kind expected for it. An input without content expects
// false and an empty kind.
struct PlaylistFormatDetectorCase {
    const char* name;
    std::string playlist;
    bool detected;
    std::optional<std::int32_t> kind;
};

class PlaylistFormatDetectorCases : public ::testing::TestWithParam<PlaylistFormatDetectorCase> {};

TEST_P(PlaylistFormatDetectorCases, DetectsKind)
{
    const auto& c = GetParam();
    std::istringstream stream(c.playlist);
    // Starts with a value that no case expects, so a detection that fails without clearing the
    // kind is noticed.
    std::optional<std::int32_t> kind = 42;
    EXPECT_EQ(PlaylistFormatDetector().DetectKind(stream, kind), c.detected) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
}

// Exactly four non-blank lines, so whatever a case appends begins at the fifth, the last one that
// detection considers.
const std::string kFourPlain = "#EXTM3U\n#EXTINF:-1,A\nhttp://a\n#EXTINF:-1,B\n";

// The limit is tested from both sides: a token straight after the four lines is found and gives 1,
// while one more address in between moves it to the sixth line and gives 0. A token ends at white
// space, so "tvg-logo ,A" counts, but a name that directly follows a comma does not.
INSTANTIATE_TEST_SUITE_P(
    PlaylistFormatDetectorTest, PlaylistFormatDetectorCases,
    ::testing::Values(
        PlaylistFormatDetectorCase{"empty", "", false, std::nullopt},
        PlaylistFormatDetectorCase{"only blank lines", "\n   \n\r\n", false, std::nullopt},
        PlaylistFormatDetectorCase{"header and plain entries", "#EXTM3U\n#EXTINF:-1,A\nhttp://a\n",
                                   true, 0},
        PlaylistFormatDetectorCase{"attribute on the first line",
                                   "#EXTM3U url-tvg=\"x\" tvg-id=\"1\"\n", true, 1},
        PlaylistFormatDetectorCase{"every attribute name counts",
                                   "#EXTINF:-1 group-title=\"G\",A\n", true, 1},
        PlaylistFormatDetectorCase{"bare name token", "#EXTINF:-1 tvg-logo ,A\n", true, 1},
        PlaylistFormatDetectorCase{"token in the fifth non-blank line",
                                   kFourPlain + "#EXTINF:-1 tvg-name=\"x\",B\n", true, 1},
        PlaylistFormatDetectorCase{"token in the sixth non-blank line",
                                   kFourPlain + "http://b\n#EXTINF:-1 tvg-id=\"x\",C\n", true, 0},
        PlaylistFormatDetectorCase{"blank lines do not count",
                                   "\n\n" + kFourPlain + "\n\n#EXTINF:-1 tvg-id=\"x\",C\n", true,
                                   1},
        PlaylistFormatDetectorCase{"case counts", "#EXTINF:-1 TVG-ID=\"x\",A\n", true, 0},
        PlaylistFormatDetectorCase{"attribute glued to a comma is no token",
                                   "#EXTINF:-1,tvg-id=\"x\"\n", true, 0},
        PlaylistFormatDetectorCase{"byte-order mark and CRLF",
                                   "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1 tvg-id=\"x\",A\r\n", true,
                                   1}));

TEST(PlaylistParserResolverTest, ReturnsTheFirstParserOfAKind)
{
    auto simple = std::make_shared<SimplePlaylistParser>();
    auto attributes = std::make_shared<AttributePlaylistParser>();
    auto second = std::make_shared<AttributePlaylistParser>();
    // The order of the list matters, since two parsers share a kind and the earlier one has to
    // win.
    PlaylistParserResolver resolver({simple, attributes, second});
    EXPECT_EQ(resolver.GetParser(0), simple);
    EXPECT_EQ(resolver.GetParser(1), attributes);
    // An unknown kind throws instead of returning a null parser, so callers need no null check.
    EXPECT_THROW(resolver.GetParser(2), std::invalid_argument);
}

TEST(PlaylistFormatDetectorTest, DetectThenParseTheSameStream)
{
    std::istringstream stream("#EXTM3U\n#EXTINF:-1 group-title=\"G\",A\nhttp://a\n");
    std::optional<std::int32_t> kind;
    // Has to stop the test on failure, because the kind is dereferenced below.
    ASSERT_TRUE(PlaylistFormatDetector().DetectKind(stream, kind));
    PlaylistParserResolver resolver(
        {std::make_shared<SimplePlaylistParser>(), std::make_shared<AttributePlaylistParser>()});
    // Detection must leave the stream at its start. If the lines it looked at stayed consumed, the
    // entry would be lost and no group G would come out.
    const auto groups = resolver.GetParser(*kind)->Parse(stream);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Name, "G");
}

} // namespace
} // namespace tavlo::ingest
