/*
 * Runs playlist texts through SimplePlaylistParser and compares the groups it returns, mostly as
 * the single text that Describe makes of them. The cases follow one path: an entry line sets a
 * pending title, the next address line completes it, and a title decorated as a header opens a new
 * group instead. Further tests cover header names, a fixture file, the report's counts and the
 * async entry point.
 */
#include "core/ingest/SimplePlaylistParser.h"
#include "core/ingest/tests/PlaylistTestSupport.h"
#include "platform/async/SyncWait.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::ingest {
namespace {

// Turns a playlist into the text form used by the expected values. report may stay null when the
// counts do not matter.
std::string Parse(const std::string& text, ParseReport* report = nullptr)
{
    std::istringstream stream(text);
    return test::Describe(SimplePlaylistParser().Parse(stream, report));
}

struct SimplePlaylistParserCase {
    const char* name;
    const char* playlist;
    const char* expected;
};

class SimplePlaylistParserCases : public ::testing::TestWithParam<SimplePlaylistParserCase> {};

TEST_P(SimplePlaylistParserCases, Parses)
{
    EXPECT_EQ(Parse(GetParam().playlist), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    SimplePlaylistParserTest, SimplePlaylistParserCases,
    ::testing::Values(
        SimplePlaylistParserCase{"empty stream gives the default group", "", "[0 Channels]\n"},
        SimplePlaylistParserCase{
            "entries before the first header join the default group",
            "#EXTM3U\n#EXTINF:-1,One\nhttp://a/1\n#EXTINF:-1,--- News ---\n#EXTINF:-1,Two\n"
            "http://a/2\n#EXTINF:-1,Three\nhttp://a/3\n",
            "[0 Channels]\n  http://a/1|One|One||<none>|0\n[1 News]\n"
            "  http://a/2|Two|Two||<none>|0\n  http://a/3|Three|Three||<none>|1\n"},
        SimplePlaylistParserCase{
            "two headers in a row leave an empty group",
            "#EXTINF:-1,=== A ===\n#EXTINF:-1,*** B ***\n#EXTINF:-1,X\nhttp://x\n",
            "[0 Channels]\n[1 A]\n[2 B]\n  http://x|X|X||<none>|0\n"},
        SimplePlaylistParserCase{"header without a name gets the formatted default name",
                                 "#EXTINF:-1,-----\n#EXTINF:-1,X\nhttp://x\n",
                                 "[0 Channels]\n[1 Channels 1]\n  http://x|X|X||<none>|0\n"},
        SimplePlaylistParserCase{
            "address without an entry, or after an empty title, is dropped",
            "http://orphan\n#EXTINF:-1,\nhttp://untitled\n#EXTINF:-1,Ok\nhttp://ok\n",
            "[0 Channels]\n  http://ok|Ok|Ok||<none>|0\n"},
        SimplePlaylistParserCase{
            "entry line without a comma takes the whole payload as title",
            "#EXTINF:Whole Payload\nhttp://x\n",
            "[0 Channels]\n  http://x|Whole Payload|Whole Payload||<none>|0\n"},
        SimplePlaylistParserCase{
            "commas in a title are kept", "#EXTINF:-1,News, Weather, Sport\nhttp://x\n",
            "[0 Channels]\n  http://x|News, Weather, Sport|News, Weather, Sport||<none>|0\n"},
        SimplePlaylistParserCase{"second entry line renames the pending entry",
                                 "#EXTINF:-1,First\n#EXTINF:-1,Second\nhttp://x\n",
                                 "[0 Channels]\n  http://x|Second|Second||<none>|0\n"},
        SimplePlaylistParserCase{
            "blank and directive lines never become the address",
            "#EXTINF:-1,A\n\n#EXTVLCOPT:http-referrer=http://r\n#EXTGRP:G\n#KODIPROP:k=v\n"
            "   \nhttp://a\n",
            "[0 Channels]\n  http://a|A|A||<none>|0\n"},
        SimplePlaylistParserCase{"header markers anywhere are ignored, spaced ones too",
                                 "# EXTM3U\n#EXTINF:-1,A\n#EXTM3U\nhttp://a\n",
                                 "[0 Channels]\n  http://a|A|A||<none>|0\n"},
        SimplePlaylistParserCase{"markers are case-sensitive", "#extinf:-1,A\nhttp://a\n",
                                 "[0 Channels]\n"}));

// An absent result marks an ordinary title. Decoration on the front alone is enough for a header,
// and it may be a repeated multi-byte character, but the single hyphen inside "Film - Part 1" is
// not decoration.
TEST(SimplePlaylistParserTest, GroupHeaderNames)
{
    EXPECT_EQ(SimplePlaylistParser::GroupHeaderName("----- Sci-Fi -----"), "Sci-Fi");
    EXPECT_EQ(SimplePlaylistParser::GroupHeaderName("\xE2\x96\xAC\xE2\x96\xAC Sport"), "Sport");
    EXPECT_EQ(SimplePlaylistParser::GroupHeaderName("### UK ###"), "UK");
    EXPECT_EQ(SimplePlaylistParser::GroupHeaderName("Film - Part 1"), std::nullopt);
    EXPECT_EQ(SimplePlaylistParser::GroupHeaderName(""), std::nullopt);
}

TEST(SimplePlaylistParserTest, RealWorldFixtureWithCrOnlyLinesAndLatin1)
{
    // Binary mode hands over the bytes as stored, so the parser itself has to deal with the line
    // ends.
    std::ifstream file(test::Fixture("simple_realworld.m3u"), std::ios::binary);
    ParseReport report;
    const auto groups = SimplePlaylistParser().Parse(file, &report);
    // The accented title is expected as UTF-8, and one line is counted as decoded. The nameless
    // header is the second one, hence "Channels 2".
    EXPECT_EQ(test::Describe(groups),
              "[0 Channels]\n"
              "  http://s.example/0.ts|Before Any Group|Before Any Group||<none>|0\n"
              "[1 News]\n"
              "  http://s.example/1.ts|BBC News, Live|BBC News, Live||<none>|0\n"
              "[2 Channels 2]\n"
              "  http://s.example/2.ts|Empty Name Group Entry|Empty Name Group Entry||<none>|0\n"
              "  http://s.example/3.ts|Cin\xC3\xA9ma|Cin\xC3\xA9ma||<none>|1\n");
    EXPECT_EQ(report.LinesDecoded, 1);
    EXPECT_EQ(report.LinesRead, 13);
}

TEST(SimplePlaylistParserTest, ReportsSkippedLinesAndRewinds)
{
    std::istringstream stream("#EXTINF:-1,A\nhttp://a\nhttp://orphan\n");
    stream.seekg(5);
    ParseReport report;
    const auto groups = SimplePlaylistParser().Parse(stream, &report);
    ASSERT_EQ(groups[0].Channels.size(), 1u);
    EXPECT_EQ(report.Skipped, 1);
    ASSERT_EQ(report.Samples.size(), 1u);
    EXPECT_EQ(report.Samples[0].Line, 3);
}

// The stream is shared with the task, and parser is a named local that outlives it, since SyncWait
// returns only when the task has finished.
TEST(SimplePlaylistParserTest, ParseAsyncRunsOnThePool)
{
    auto stream = std::make_shared<std::istringstream>("#EXTINF:-1,A\nhttp://a\n");
    const SimplePlaylistParser parser;
    EXPECT_EQ(parser.Kind(), 0);
    const auto groups = async::SyncWait(parser.ParseAsync(stream));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Channels.at(0).Url, "http://a");
}

} // namespace
} // namespace tavlo::ingest
