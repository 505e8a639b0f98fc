/*
 * Checks the small records that parsing fills: titles that carry two numbers, and channels judged
 * by the scheme of their address. The title tests cover both the validity rule of the record and
 * the parser that produces it.
 */
#include "core/ingest/NumberedTitle.h"
#include "core/ingest/ParsedChannel.h"

#include <gtest/gtest.h>

namespace tavlo::ingest {
namespace {

TEST(NumberedTitleTest, NewTitleIsNotValid)
{
    NumberedTitle title;
    // An unset number is -1 because 0 is a legal value, as the next test shows.
    EXPECT_EQ(title.First, -1);
    EXPECT_EQ(title.Second, -1);
    EXPECT_FALSE(title.IsValid());
}

TEST(NumberedTitleTest, ValidityNeedsTitleAndNonNegativeNumbers)
{
    NumberedTitle title;
    title.Title = "";
    title.First = 0;
    title.Second = 0;
    // Both numbers are acceptable here, so the empty title alone makes the record invalid.
    EXPECT_FALSE(title.IsValid());
    title.Title = "Show";
    EXPECT_TRUE(title.IsValid());
    title.Second = -1;
    EXPECT_FALSE(title.IsValid());
}

struct TitleCase {
    const char* text;
    bool matches;
    const char* title;
    int first;
    int second;
};

class NumberedTitleParserTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(NumberedTitleParserTest, ReadsTitleAndNumbers)
{
    const auto& c = GetParam();
    const auto result = NumberedTitleParser::ParseNumberedTitle(c.text);
    ASSERT_EQ(result.has_value(), c.matches) << c.text;
    // Without a match there is no result to dereference, and the remaining columns of the case are
    // unused.
    if (!c.matches)
        return;
    EXPECT_EQ(result->Title, c.title);
    EXPECT_EQ(result->First, c.first);
    EXPECT_EQ(result->Second, c.second);
}

// The separator before the numbers is dropped, letter case is ignored and a space may stand
// between them, so " - s9 e23" gives 9 and 23. "S03E04" matches with an empty title: a successful
// parse can still return a record that IsValid refuses.
INSTANTIATE_TEST_SUITE_P(
    Titles, NumberedTitleParserTest,
    ::testing::Values(TitleCase{"Dark S02E05", true, "Dark", 2, 5},
                      TitleCase{"The Office (US) - s9 e23", true, "The Office (US)", 9, 23},
                      TitleCase{"Fawlty Towers 1x06", true, "Fawlty Towers", 1, 6},
                      TitleCase{"  Spaced S01E01  ", true, "Spaced", 1, 1},
                      TitleCase{"S03E04", true, "", 3, 4},
                      TitleCase{"Just a film (2019)", false, "", 0, 0},
                      TitleCase{"", false, "", 0, 0}));

TEST(NumberedTitleParserTest, NumberTooLargeIsAFormatError)
{
    // Eleven digits exceed 2147483647, the usual limit of an int. This is reported by an
    // exception, unlike text without numbers, which gives an empty result.
    EXPECT_THROW(NumberedTitleParser::ParseNumberedTitle("Show S99999999999E01"),
                 std::invalid_argument);
}

TEST(ParsedChannelTest, UrlPatterns)
{
    ParsedChannel channel;
    EXPECT_FALSE(channel.MatchesUrlPattern());
    EXPECT_TRUE(channel.DoesNotMatchUrlPattern());
    for (const char* url : {"http://h/1.ts", "HTTPS://h/a.m3u8", "rtmp://h/live", "rtsp://h/cam",
                            "udp://@239.0.0.1:1234"}) {
        channel.Url = url;
        EXPECT_TRUE(channel.MatchesUrlPattern()) << url;
    }
    // Refused are an empty address, schemes outside the accepted ones and a plain file path.
    for (const char* url : {"", "ftp://h/x", "/home/user/video.mp4", "plugin://x"}) {
        channel.Url = url;
        EXPECT_TRUE(channel.DoesNotMatchUrlPattern()) << url;
    }
}

} // namespace
} // namespace tavlo::ingest
