#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/tests/PlaylistTestSupport.h"
#include "platform/async/SyncWait.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::ingest {
namespace {

std::string Parse(const std::string& text)
{
    std::istringstream stream(text);
    return test::Describe(AttributePlaylistParser().Parse(stream));
}

struct Case {
    const char* name;
    const char* playlist;
    const char* expected;
};

class AttributePlaylistParserCases : public ::testing::TestWithParam<Case> {};

TEST_P(AttributePlaylistParserCases, Parses)
{
    EXPECT_EQ(Parse(GetParam().playlist), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    AttributePlaylistParserTest, AttributePlaylistParserCases,
    ::testing::Values(
        Case{"empty stream gives no group", "", ""},
        Case{"all four attributes",
             "#EXTM3U\n#EXTINF:-1 tvg-id=\"a.id\" tvg-name=\"A\" tvg-logo=\"http://l/a.png\" "
             "group-title=\"News\",A HD\nhttp://a\n",
             "[0 News]\n  http://a|A|A|a.id|http://l/a.png|0\n"},
        Case{"entries without a group join the one before, or the default group",
             "#EXTINF:-1,First\nhttp://1\n#EXTINF:-1 group-title=\"G\",Second\nhttp://2\n"
             "#EXTINF:-1,Third\nhttp://3\n",
             "[0 Channels]\n  http://1|First|First||<none>|0\n"
             "[1 G]\n  http://2|Second|Second||<none>|0\n  http://3|Third|Third||<none>|1\n"},
        Case{"an empty group value creates the default group at once",
             "#EXTINF:-1 group-title=\"\",A\nhttp://a\n",
             "[0 Channels]\n  http://a|A|A||<none>|0\n"},
        Case{"group names differ by case",
             "#EXTINF:-1 group-title=\"news\",A\nhttp://a\n#EXTINF:-1 "
             "group-title=\"News\",B\nhttp://b\n",
             "[0 news]\n  http://a|A|A||<none>|0\n[1 News]\n  http://b|B|B||<none>|0\n"},
        Case{"no title and no name: the address is dropped, the group stays",
             "#EXTINF:-1 group-title=\"Kept\",\nhttp://dropped\n", "[0 Kept]\n"},
        Case{"an entry line with the marker twice is ignored",
             "#EXTINF:-1,A#EXTINF:-1,B\nhttp://x\n", ""},
        Case{"tag equal to the name shows the title",
             "#EXTINF:-1 tvg-id=\"Same\" tvg-name=\"Same\",Shown Title\nhttp://x\n",
             "[0 Channels]\n  http://x|Same|Shown Title|Same|<none>|0\n"},
        Case{"a second entry line overwrites only what it carries",
             "#EXTINF:-1 tvg-id=\"t1\" tvg-logo=\"l1\" tvg-name=\"N1\",T1\n"
             "#EXTINF:-1 tvg-name=\"N2\",T2\nhttp://x\n",
             "[0 Channels]\n  http://x|N2|N2|t1|l1|0\n"},
        Case{"indexes count per group across the playlist",
             "#EXTINF:-1 group-title=\"A\",1\nhttp://1\n#EXTINF:-1 group-title=\"B\",2\nhttp://2\n"
             "#EXTINF:-1 group-title=\"A\",3\nhttp://3\n",
             "[0 A]\n  http://1|1|1||<none>|0\n  http://3|3|3||<none>|1\n"
             "[1 B]\n  http://2|2|2||<none>|0\n"},
        Case{"commas, = and # inside quoted values",
             "#EXTINF:-1 tvg-name=\"A, B = #1\" group-title=\"X,Y\",Title, with comma\nhttp://x\n",
             "[0 X,Y]\n  http://x|A, B = #1|A, B = #1||<none>|0\n"},
        Case{"attribute names in any case, spaces around =",
             "#EXTINF:-1 TVG-NAME = \"Upper\" Group-Title= 'Single',T\nhttp://x\n",
             "[0 Single]\n  http://x|Upper|Upper||<none>|0\n"},
        Case{"bare values", "#EXTINF:-1 tvg-id=abc group-title=G,T\nhttp://x\n",
             "[0 G]\n  http://x|T|T|abc|<none>|0\n"},
        Case{"an unterminated quote ends at the next comma",
             "#EXTINF:-1 tvg-name=\"Open,Title Here\nhttp://x\n",
             "[0 Channels]\n  http://x|Open|Open||<none>|0\n"},
        Case{"attribute-like text in the title is not an attribute",
             "#EXTINF:-1 tvg-name=\"Real\",Title group-title=\"Fake\"\nhttp://x\n",
             "[0 Channels]\n  http://x|Real|Real||<none>|0\n"},
        Case{"blank and directive lines between entry and address",
             "#EXTINF:-1,A\n\n#EXTVLCOPT:x=y\n#EXTGRP:G\nhttp://a\n",
             "[0 Channels]\n  http://a|A|A||<none>|0\n"},
        Case{"lower-case and spaced markers", "# extm3u\n#extinf:-1 tvg-name=\"a\",b\nhttp://x\n",
             "[0 Channels]\n  http://x|a|a||<none>|0\n"},
        Case{"an entry without an address at the end is not kept",
             "#EXTINF:-1 group-title=\"G\",A\n", "[0 G]\n"}));

TEST(AttributePlaylistParserTest, AddressGetsTheDefaultTag)
{
    std::istringstream stream("#EXTINF:-1,A\nhttp://a\n");
    const auto groups = AttributePlaylistParser().Parse(stream);
    EXPECT_EQ(groups.at(0).Channels.at(0).Tag, "");
}

TEST(AttributePlaylistParserTest, GetOrCreateGroupAndAddItem)
{
    AttributePlaylistParser::GroupMap groups;
    std::int32_t nextId = 0;
    auto& a = AttributePlaylistParser::GetOrCreateGroup(groups, "A", nextId);
    EXPECT_EQ(a.Id, 0);
    EXPECT_EQ(&AttributePlaylistParser::GetOrCreateGroup(groups, "A", nextId), &groups.Groups[0]);
    EXPECT_EQ(nextId, 1);
    auto& b = AttributePlaylistParser::AddItemToGroup(groups, ParsedChannel(), "B", nextId);
    EXPECT_EQ(b.Id, 1);
    AttributePlaylistParser::AddItemToGroup(groups, ParsedChannel(), "B", nextId);
    EXPECT_EQ(groups.Groups[1].Channels[1].Index, 1);
}

TEST(AttributePlaylistParserTest, RealWorldFixture)
{
    std::ifstream file(test::Fixture("attribute_realworld.m3u"), std::ios::binary);
    ParseReport report;
    const auto groups = AttributePlaylistParser().Parse(file, &report);
    EXPECT_EQ(test::Describe(groups),
              "[0 UK | News]\n"
              "  http://stream.example/live/news.m3u8|News, Weather & Sport|News, Weather & "
              "Sport|news.uk|http://logo.example/n.png?a=1&b=2|0\n"
              "[1 UK | Sport]\n"
              "  http://stream.example/live/sport1.ts|Sport #1|Sport #1|sport.uk|<none>|0\n"
              "[2 Docs,Factual]\n"
              "  rtmp://stream.example/docs|Docs|Docs|doc|<none>|0\n"
              "  http://stream.example/broken.ts|Unterminated|Unterminated|broken|<none>|1\n"
              "  http://stream.example/plain.ts|No Attributes Title|No Attributes Title||<none>|2\n"
              "[3 FR]\n"
              "  http://stream.example/fr.ts|T\xC3\xA9l\xC3\xA9 Caf\xC3\xA9|T\xC3\xA9l\xC3\xA9 "
              "Caf\xC3\xA9||<none>|0\n");
    EXPECT_EQ(report.LinesDecoded, 1);
    EXPECT_EQ(report.Skipped, 1); // the junk line
}

TEST(AttributePlaylistParserTest, VeryLongAddressesAndNames)
{
    const std::string address = "http://s.example/" + std::string(40000, 'a');
    const std::string name(20000, 'n');
    std::istringstream stream("#EXTINF:-1 tvg-name=\"" + name + "\"," + name + "\r\n" + address +
                              "\r\n");
    const auto groups = AttributePlaylistParser().Parse(stream);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Channels.at(0).Url, address);
    EXPECT_EQ(groups[0].Channels.at(0).Name, name);
}

TEST(AttributePlaylistParserTest, OverlongLineIsSkippedAndReported)
{
    std::string text = "#EXTINF:-1,A\n" + std::string((1 << 20) + 10, 'x') + "\nhttp://a\n";
    std::istringstream stream(text);
    ParseReport report;
    const auto groups = AttributePlaylistParser().Parse(stream, &report);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Channels.at(0).Url, "http://a");
    EXPECT_EQ(report.Skipped, 1);
}

TEST(AttributePlaylistParserTest, ParseAsync)
{
    auto stream =
        std::make_shared<std::istringstream>("#EXTINF:-1 group-title=\"G\",A\nhttp://a\n");
    const AttributePlaylistParser parser;
    EXPECT_EQ(parser.Kind(), 1);
    const auto groups = async::SyncWait(parser.ParseAsync(stream));
    EXPECT_EQ(groups.at(0).Name, "G");
}

} // namespace
} // namespace tavlo::ingest
