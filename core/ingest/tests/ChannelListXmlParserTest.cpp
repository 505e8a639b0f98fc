/*
 * Checks the channel list parser on small guide documents. A helper wraps a fragment in a tv
 * element and parses it, and another prints each resulting channel as id, name and icon for
 * comparison with the expected text. The table covers what is kept, dropped or changed in a
 * channel; the separate tests cover where the reader stops, the count of dropped channels and the
 * asynchronous call.
 */
#include "core/ingest/tests/GuideTestSupport.h"

#include "platform/async/SyncWait.h"

#include <gtest/gtest.h>

namespace tavlo::ingest {
namespace {

// The fragment gets the declaration and the root element here, so a case holds only what stands
// inside tv. The report may be left out, in which case null is passed on to the parser.
std::vector<GuideChannel> Channels(const std::string& body, ParseReport* report = nullptr)
{
    test::TextGuide guide("<?xml version=\"1.0\"?><tv>" + body + "</tv>");
    return test::MakeChannelParser()->Parse(guide.Reader(), report);
}

// Keeps a missing value apart from an empty one, which prints as nothing between the bars.
std::string Text(const std::optional<std::string>& value)
{
    return value ? *value : "<none>";
}

// A list without channels gives an empty string, which is how the row about required ids and names
// states that all three of its channels are dropped.
std::string Describe(const std::vector<GuideChannel>& channels)
{
    std::string out;
    for (const auto& c : channels)
        out += Text(c.ChannelId) + "|" + Text(c.DisplayName) + "|" + Text(c.Icon) + "\n";
    return out;
}

struct ChannelListXmlParserCase {
    const char* name;
    const char* body;
    const char* expected;
};

class ChannelListXmlParserCases : public ::testing::TestWithParam<ChannelListXmlParserCase> {};

TEST_P(ChannelListXmlParserCases, Reads)
{
    EXPECT_EQ(Describe(Channels(GetParam().body)), GetParam().expected) << GetParam().name;
}

// The rows "c" and "h" take the name from the comment that follows the channel, as no name element
// supplied one. In row "d" loose text becomes the icon with its two colons turned into
// underscores, while an address from a src attribute keeps them. The text of an unknown element
// inside a channel counts as loose text too, so channel "l" ends up with the icon "bar".
INSTANTIATE_TEST_SUITE_P(
    ChannelListXmlParserTest, ChannelListXmlParserCases,
    ::testing::Values(
        ChannelListXmlParserCase{
            "full channel",
            "<channel id=\" a.id \"><display-name> A </display-name><icon src=\" http://i/a.png "
            "\"/></channel>",
            "a.id|A|http://i/a.png\n"},
        ChannelListXmlParserCase{"a channel without icon is kept",
                                 "<channel id=\"b\"><display-name>B</display-name></channel>",
                                 "b|B|<none>\n"},
        ChannelListXmlParserCase{
            "id and name stay required",
            "<channel><display-name>N</display-name></channel><channel id=\"x\"/>"
            "<channel id=\"y\"><display-name></display-name></channel>",
            ""},
        ChannelListXmlParserCase{
            "name from a comment after the element",
            "<channel id=\"c\"><icon src=\"http://i/c\"/></channel><!-- Channel C -->",
            "c|Channel C|http://i/c\n"},
        ChannelListXmlParserCase{
            "loose text becomes the icon when no image came before",
            "<channel id=\"d\">http://logo:8080/d.png<display-name>D</display-name></channel>",
            "d|D|http_//logo_8080/d.png\n"},
        ChannelListXmlParserCase{"trailing text loses one character",
                                 "<channel id=\"e\"><display-name>E</display-name><icon "
                                 "src=\"http://i/e.png??\"/></channel>",
                                 "e|E|http://i/e.png?\n"},
        ChannelListXmlParserCase{"local file images are cleared in any case",
                                 "<channel id=\"f\"><display-name>F</display-name><icon "
                                 "src=\"FILE:///etc/passwd\"/></channel>",
                                 "f|F|<none>\n"},
        ChannelListXmlParserCase{"two names: the first wins",
                                 "<channel id=\"g\"><display-name lang=\"de\">Erste</display-name>"
                                 "<display-name>First</display-name></channel>",
                                 "g|Erste|<none>\n"},
        ChannelListXmlParserCase{
            "an empty name element does not swallow the next element",
            "<channel id=\"h\"><display-name/><icon src=\"http://i/h\"/></channel><!--H-->",
            "h|H|http://i/h\n"},
        ChannelListXmlParserCase{
            "empty channel elements are read once",
            "<channel id=\"i\"/><channel id=\"j\"><display-name>J</display-name></channel>",
            "j|J|<none>\n"},
        ChannelListXmlParserCase{
            "unknown elements between channels are passed over",
            "<channel id=\"k\"><display-name>K</display-name></channel><x-meta><a>1</a></x-meta>"
            "<channel id=\"l\"><display-name>L</display-name><x-foo>bar</x-foo></channel>",
            "k|K|<none>\nl|L|bar\n"}));

// Channels are read only up to the first programme, so the channel after it is not returned
// although it is complete.
TEST(ChannelListXmlParserTest, StopsOnTheFirstProgramme)
{
    test::TextGuide guide(
        "<tv><programme channel=\"a\"/><channel id=\"a\"><display-name>A</display-name>"
        "</channel></tv>");
    EXPECT_TRUE(test::MakeChannelParser()->Parse(guide.Reader()).empty());
    // The reader has to be left on the start of the programme, not behind it, so that reading on
    // with the same reader does not lose that programme.
    EXPECT_EQ(guide.Reader().Type(), GuideXmlReader::NodeType::Element);
    EXPECT_EQ(guide.Reader().Name(), "programme");
}

TEST(ChannelListXmlParserTest, ReportsDroppedChannels)
{
    ParseReport report;
    // The first channel has an id but no name and is dropped, the second is complete, which makes
    // one skipped. The returned list is not needed here.
    Channels("<channel id=\"x\"/><channel id=\"y\"><display-name>Y</display-name></channel>",
             &report);
    EXPECT_EQ(report.Skipped, 1);
}

TEST(ChannelListXmlParserTest, ParseAsyncFromAStream)
{
    // This text has no XML declaration, unlike the fragments wrapped by the helper above.
    auto stream = std::make_shared<std::istringstream>(
        "<tv><channel id=\"a\"><display-name>A</display-name></channel></tv>");
    const auto channels = async::SyncWait(test::MakeChannelParser()->ParseAsync(stream, {}));
    // Ends the test on a wrong count, before the first channel is accessed.
    ASSERT_EQ(channels.size(), 1u);
    // The parser fills in what the document says and leaves the key empty.
    EXPECT_TRUE(channels[0].Key.IsEmpty());
}

} // namespace
} // namespace tavlo::ingest
