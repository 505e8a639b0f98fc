/*
 * Checks the attribute playlist parser mostly through text: a playlist held in memory is parsed,
 * the groups are printed by a shared helper, and the print is compared with an expected string. A
 * table of cases pins down the grammar, one rule to a row. The separate tests cover report counts,
 * the group helpers, a file from disk, very long lines, decoding at many byte positions, a sink
 * that alters the entries it is given, and the asynchronous call. Many cases turn on one rule:
 * what an entry line says stays pending until an address line completes the channel.
 */
#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/tests/PlaylistTestSupport.h"
#include "platform/async/SyncWait.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::ingest {
namespace {

// The printed form has a line with number and name for each group, then a line for each of its
// channels with these fields between bars: address, name, shown name, tvg-id, tvg-logo (or a mark
// for none) and the index within the group. An empty result prints as an empty string, which is
// what the rows without any group expect.
std::string Parse(const std::string& text)
{
    std::istringstream stream(text);
    return test::Describe(AttributePlaylistParser().Parse(stream));
}

// A row of the table. The texts are plain pointers to literals, so a playlist ends at its first
// zero byte: a case with a zero byte inside needs a test of its own that builds a std::string with
// an explicit length.
struct AttributePlaylistParserCase {
    const char* name;
    const char* playlist;
    const char* expected;
};

class AttributePlaylistParserCases : public ::testing::TestWithParam<AttributePlaylistParserCase> {
};

TEST_P(AttributePlaylistParserCases, Parses)
{
    // The comparison is exact, so the order of groups, the indexes and the final line end count
    // too. The name is added to the failure text because the parameterised tests are only numbered
    // by default.
    EXPECT_EQ(Parse(GetParam().playlist), GetParam().expected) << GetParam().name;
}

// Rows with two entry lines show what stays pending. With N1, t1 and l1 first and then only N2 and
// the title T2, the address gets N2, t1 and l1. In the last row the second line brings just the
// title B, and the name A, taken from the first title, stays. The shown name differs from the name
// only where the tvg-id equals the name and a different title is there. When adding bytes as hex
// escapes, split the literal if the next character is a hex digit, since the escape would swallow
// it.
INSTANTIATE_TEST_SUITE_P(
    AttributePlaylistParserTest, AttributePlaylistParserCases,
    ::testing::Values(
        AttributePlaylistParserCase{"empty stream gives no group", "", ""},
        AttributePlaylistParserCase{
            "all four attributes",
            "#EXTM3U\n#EXTINF:-1 tvg-id=\"a.id\" tvg-name=\"A\" tvg-logo=\"http://l/a.png\" "
            "group-title=\"News\",A HD\nhttp://a\n",
            "[0 News]\n  http://a|A|A|a.id|http://l/a.png|0\n"},
        AttributePlaylistParserCase{
            "entries without a group join the one before, or the default group",
            "#EXTINF:-1,First\nhttp://1\n#EXTINF:-1 group-title=\"G\",Second\nhttp://2\n"
            "#EXTINF:-1,Third\nhttp://3\n",
            "[0 Channels]\n  http://1|First|First||<none>|0\n"
            "[1 G]\n  http://2|Second|Second||<none>|0\n  http://3|Third|Third||<none>|1\n"},
        AttributePlaylistParserCase{"an empty group value creates the default group at once",
                                    "#EXTINF:-1 group-title=\"\",A\nhttp://a\n",
                                    "[0 Channels]\n  http://a|A|A||<none>|0\n"},
        AttributePlaylistParserCase{
            "group names differ by case",
            "#EXTINF:-1 group-title=\"news\",A\nhttp://a\n#EXTINF:-1 "
            "group-title=\"News\",B\nhttp://b\n",
            "[0 news]\n  http://a|A|A||<none>|0\n[1 News]\n  http://b|B|B||<none>|0\n"},
        AttributePlaylistParserCase{"no title and no name: the address is dropped, the group stays",
                                    "#EXTINF:-1 group-title=\"Kept\",\nhttp://dropped\n",
                                    "[0 Kept]\n"},
        AttributePlaylistParserCase{"an entry line with the marker twice is ignored",
                                    "#EXTINF:-1,A#EXTINF:-1,B\nhttp://x\n", ""},
        AttributePlaylistParserCase{
            "tag equal to the name shows the title",
            "#EXTINF:-1 tvg-id=\"Same\" tvg-name=\"Same\",Shown Title\nhttp://x\n",
            "[0 Channels]\n  http://x|Same|Shown Title|Same|<none>|0\n"},
        AttributePlaylistParserCase{"a second entry line overwrites only what it carries",
                                    "#EXTINF:-1 tvg-id=\"t1\" tvg-logo=\"l1\" tvg-name=\"N1\",T1\n"
                                    "#EXTINF:-1 tvg-name=\"N2\",T2\nhttp://x\n",
                                    "[0 Channels]\n  http://x|N2|N2|t1|l1|0\n"},
        AttributePlaylistParserCase{
            "indexes count per group across the playlist",
            "#EXTINF:-1 group-title=\"A\",1\nhttp://1\n#EXTINF:-1 group-title=\"B\",2\nhttp://2\n"
            "#EXTINF:-1 group-title=\"A\",3\nhttp://3\n",
            "[0 A]\n  http://1|1|1||<none>|0\n  http://3|3|3||<none>|1\n"
            "[1 B]\n  http://2|2|2||<none>|0\n"},
        AttributePlaylistParserCase{
            "commas, = and # inside quoted values",
            "#EXTINF:-1 tvg-name=\"A, B = #1\" group-title=\"X,Y\",Title, with comma\nhttp://x\n",
            "[0 X,Y]\n  http://x|A, B = #1|A, B = #1||<none>|0\n"},
        AttributePlaylistParserCase{
            "attribute names in any case, spaces around =",
            "#EXTINF:-1 TVG-NAME = \"Upper\" Group-Title= 'Single',T\nhttp://x\n",
            "[0 Single]\n  http://x|Upper|Upper||<none>|0\n"},
        AttributePlaylistParserCase{"bare values",
                                    "#EXTINF:-1 tvg-id=abc group-title=G,T\nhttp://x\n",
                                    "[0 G]\n  http://x|T|T|abc|<none>|0\n"},
        AttributePlaylistParserCase{"an unterminated quote ends at the next comma",
                                    "#EXTINF:-1 tvg-name=\"Open,Title Here\nhttp://x\n",
                                    "[0 Channels]\n  http://x|Open|Open||<none>|0\n"},
        AttributePlaylistParserCase{
            "attribute-like text in the title is not an attribute",
            "#EXTINF:-1 tvg-name=\"Real\",Title group-title=\"Fake\"\nhttp://x\n",
            "[0 Channels]\n  http://x|Real|Real||<none>|0\n"},
        AttributePlaylistParserCase{"blank and directive lines between entry and address",
                                    "#EXTINF:-1,A\n\n#EXTVLCOPT:x=y\n#EXTGRP:G\nhttp://a\n",
                                    "[0 Channels]\n  http://a|A|A||<none>|0\n"},
        AttributePlaylistParserCase{"lower-case and spaced markers",
                                    "# extm3u\n#extinf:-1 tvg-name=\"a\",b\nhttp://x\n",
                                    "[0 Channels]\n  http://x|a|a||<none>|0\n"},
        AttributePlaylistParserCase{"an entry without an address at the end is not kept",
                                    "#EXTINF:-1 group-title=\"G\",A\n", "[0 G]\n"},
        AttributePlaylistParserCase{
            "CRLF, CR-only and mixed line ends",
            "#EXTM3U\r\n#EXTINF:-1 tvg-name=\"A\",T\r\nhttp://a\r#EXTINF:-1,B\rhttp://b\n\r\n"
            "#EXTINF:-1,C\r\n\r\nhttp://c",
            "[0 Channels]\n  http://a|A|A||<none>|0\n  http://b|B|B||<none>|1\n"
            "  http://c|C|C||<none>|2\n"},
        AttributePlaylistParserCase{
            "a byte-order mark before the header",
            "\xEF\xBB\xBF#EXTM3U\n#EXTINF:-1 group-title=\"G\",A\nhttp://a\n",
            "[0 G]\n  http://a|A|A||<none>|0\n"},
        AttributePlaylistParserCase{"a byte-order mark before the first entry line",
                                    "\xEF\xBB\xBF#EXTINF:-1,A\nhttp://a\n",
                                    "[0 Channels]\n  http://a|A|A||<none>|0\n"},
        AttributePlaylistParserCase{
            "bytes that are not UTF-8 are read as Windows-1252, in values and titles",
            "#EXTINF:-1 tvg-name=\"Caf\xE9 \x80\" group-title=\"T\xEAte\",Caf\xE9\nhttp://a/\xE9\n",
            "[0 T\xC3\xAAte]\n  http://a/\xC3\xA9|Caf\xC3\xA9 \xE2\x82\xAC|Caf\xC3\xA9 "
            "\xE2\x82\xAC||<none>|0\n"},
        AttributePlaylistParserCase{"a sequence cut short or overlong is not UTF-8",
                                    "#EXTINF:-1 tvg-name=\"\xC3\",\xC0\xAF\nhttp://a\n",
                                    "[0 Channels]\n  http://a|\xC3\x83|\xC3\x83||<none>|0\n"},
        AttributePlaylistParserCase{
            "valid UTF-8 of every length is kept as it is",
            "#EXTINF:-1 tvg-name=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\",x\nhttp://a\n",
            "[0 Channels]\n  http://a|\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80|\xC3\xA9\xE2\x82\xAC"
            "\xF0\x9F\x98\x80||<none>|0\n"},
        AttributePlaylistParserCase{
            "tabs and spaces around markers, names, = and values; values trimmed",
            "  #  EXTINF:-1\ttvg-id =\t\" t1 \"\t tvg-name\t=  \"\xC2\xA0Name\xC2\xA0\"  "
            "group-title= \" G \" ,  Title  \n\t http://a \t\n",
            "[0 G]\n  http://a|Name|Name|t1|<none>|0\n"},
        AttributePlaylistParserCase{
            "name characters other than '-' do not stand for it",
            "#EXTINF:-1 tvg_name=\"U\" tvg.name=\"D\" tvg:name=\"C\" tvgXname=\"X\" "
            "TVG-LOGO=\"L\" Group-Title=\"G\",T\nhttp://a\n",
            "[0 G]\n  http://a|T|T||L|0\n"},
        AttributePlaylistParserCase{
            "names that only start like a known one, or are part of a longer token",
            "#EXTINF:-1 tvg-names=\"A\" tvg-i=\"B\" xtvg-name=\"C\" a=tvg-name=\"D\",T\nhttp://a\n",
            "[0 Channels]\n  http://a|T|T||<none>|0\n"},
        AttributePlaylistParserCase{
            "the first occurrence of an attribute counts",
            "#EXTINF:-1 tvg-name=\"First\" TVG-NAME=\"Second\" tvg-logo=\"\" tvg-logo=\"L\",T\n"
            "http://a\n",
            "[0 Channels]\n  http://a|First|First||<none>|0\n"},
        AttributePlaylistParserCase{
            "empty and blank values count as missing",
            "#EXTINF:-1 tvg-id=\"\" tvg-name=\"  \" tvg-logo='' group-title=\"\",Title\nhttp://a\n",
            "[0 Channels]\n  http://a|Title|Title||<none>|0\n"},
        AttributePlaylistParserCase{"a tag equal to the title, without a name",
                                    "#EXTINF:-1 tvg-id=\"Same\",Same\nhttp://a\n",
                                    "[0 Channels]\n  http://a|Same|Same|Same|<none>|0\n"},
        AttributePlaylistParserCase{
            "quotes of the other kind inside a value; only double quotes hide a comma",
            "#EXTINF:-1 tvg-name=\"It's\" tvg-logo='say \"hi\"' group-title='a,b',T\nhttp://a\n",
            "[0 Channels]\n  http://a|It's|It's||say \"hi\"|0\n"},
        AttributePlaylistParserCase{
            "a quote left open without a comma after it leaves no title",
            "#EXTINF:-1 tvg-id=\"x\" tvg-name=\"Open to the end\nhttp://a\n",
            "[0 Channels]\n  http://a|Open to the end|Open to the end|x|<none>|0\n"},
        AttributePlaylistParserCase{"a comma right at the end leaves no title",
                                    "#EXTINF:-1 tvg-name=\"N\",\nhttp://a\n",
                                    "[0 Channels]\n  http://a|N|N||<none>|0\n"},
        AttributePlaylistParserCase{
            "values that hold what looks like attributes",
            "#EXTINF:-1 tvg-name=\"a tvg-logo=x\" tvg-logo=\"group-title=y\",T\nhttp://a\n",
            "[0 Channels]\n  http://a|a tvg-logo=x|a tvg-logo=x||group-title=y|0\n"},
        AttributePlaylistParserCase{"an address line without any entry line before it is skipped",
                                    "http://lonely\n#EXTINF:-1,A\nhttp://a\nhttp://again\n",
                                    "[0 Channels]\n  http://a|A|A||<none>|0\n"},
        AttributePlaylistParserCase{
            "a second entry line without attributes keeps what the first one said",
            "#EXTINF:-1 tvg-logo=\"L\" tvg-id=\"I\",A\n#EXTINF:-1,B\nhttp://b\n",
            "[0 Channels]\n  http://b|A|A|I|L|0\n"}));

// Without a tvg-id the tag is an empty string, the same value that the printed form shows as
// nothing between two bars.
TEST(AttributePlaylistParserTest, AddressGetsTheDefaultTag)
{
    std::istringstream stream("#EXTINF:-1,A\nhttp://a\n");
    const auto groups = AttributePlaylistParser().Parse(stream);
    // The at() calls throw when the group or the channel is missing, so a parser that returns
    // nothing fails the test instead of reading past the end.
    EXPECT_EQ(groups.at(0).Channels.at(0).Tag, "");
}

// The id counter belongs to the caller and moves on only when a name is new: "A" takes 0 and
// leaves 1, asking for "A" again leaves it at 1, and "B" then takes 1. Passing the same counter to
// every call is what keeps the ids unique.
TEST(AttributePlaylistParserTest, GetOrCreateGroupAndAddItem)
{
    AttributePlaylistParser::GroupMap groups;
    std::int32_t nextId = 0;
    auto& a = AttributePlaylistParser::GetOrCreateGroup(groups, "A", nextId);
    EXPECT_EQ(a.Id, 0);
    // Comparing addresses shows that the second call returns the stored group itself; an equal
    // copy would not do, as channels added to it would be lost.
    EXPECT_EQ(&AttributePlaylistParser::GetOrCreateGroup(groups, "A", nextId), &groups.Groups[0]);
    EXPECT_EQ(nextId, 1);
    auto& b = AttributePlaylistParser::AddItemToGroup(groups, ParsedChannel(), "B", nextId);
    EXPECT_EQ(b.Id, 1);
    AttributePlaylistParser::AddItemToGroup(groups, ParsedChannel(), "B", nextId);
    // Both channels passed in are alike, so the index 1 can only come from AddItemToGroup, which
    // numbers a channel by its place in the group.
    EXPECT_EQ(groups.Groups[1].Channels[1].Index, 1);
}

TEST(AttributePlaylistParserTest, RealWorldFixture)
{
    // Binary mode keeps the platform from translating line ends, so the parser sees the bytes as
    // they are stored. If the file can't be opened, the stream yields nothing and the comparison
    // below fails.
    std::ifstream file(test::Fixture("attribute_realworld.m3u"), std::ios::binary);
    ParseReport report;
    const auto groups = AttributePlaylistParser().Parse(file, &report);
    // The groups come in the order in which the file first names them. A channel whose quote is
    // never closed still ends up with a name, and one without attributes takes its title and joins
    // the group before it, here as the third channel of "Docs,Factual".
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
    // This counts the lines that had to be converted from another encoding, not all lines read.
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
    // The assertion ends the test here if the count is wrong, because indexing an empty result
    // below would be undefined.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Channels.at(0).Url, address);
    EXPECT_EQ(groups[0].Channels.at(0).Name, name);
}

// The line of 1,048,586 bytes stands between an entry and its address. It must neither be taken as
// the address nor clear the pending entry: "A" still gets the address after it, and the report
// shows one skipped line.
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

// Eleven lengths before the byte and five after it give 55 entries in one playlist. As they follow
// each other in a single stream, the varying lengths also shift where each line begins.
TEST(AttributePlaylistParserTest, AByteThatIsNotUtf8IsDecodedWhereverItStands)
{
    // The byte at every place of the first blocks of a line, after lines of every length, and
    // in a line longer than the reading buffer: ASCII before it must not hide it.
    std::string text;
    std::string expected = "[0 Channels]\n";
    int index = 0;
    // The title starts 11 bytes into the line, so the byte stands at offset 11 for a length of 0
    // and at 70,011 for the last one. The other lengths lie at and around multiples of 16.
    for (std::size_t before : {0u, 1u, 7u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 70000u}) {
        for (std::size_t after : {0u, 1u, 15u, 16u, 40u}) {
            const std::string title = std::string(before, 'x') + "\xE9" + std::string(after, 'y');
            // In UTF-8, 0xE9 opens a sequence of three bytes, which neither a 'y' nor a line end
            // can continue. The line is therefore read as Windows-1252, where the byte is U+00E9,
            // written in UTF-8 as 0xC3 0xA9. The letters around it are ASCII and do not change.
            const std::string decoded =
                std::string(before, 'x') + "\xC3\xA9" + std::string(after, 'y');
            const std::string address = "http://a/" + std::to_string(index);
            text += "#EXTINF:-1," + title + "\r\n" + address + "\r\n";
            // All entries fall into the default group, so the running number in the address is
            // also the channel's index. It is raised last, after the address was built from it.
            expected += "  " + address + "|" + decoded + "|" + decoded + "||<none>|" +
                        std::to_string(index++) + "\n";
        }
    }
    std::istringstream stream(text);
    ParseReport report;
    EXPECT_EQ(test::Describe(AttributePlaylistParser().Parse(stream, &report)), expected);
    // The index has reached 55 by now. The text has 110 lines, but the address lines are plain
    // ASCII and must not be counted as decoded.
    EXPECT_EQ(report.LinesDecoded, index);
}

// Takes what a store would from every entry, then leaves the entries in another state than the
// parser gave them: the parser writes the next batch over these same entries.
class ScribblingSink : public PlaylistSink {
public:
    // Copied leaves an entry as the parser wrote it. MovedFrom leaves strings that are valid but
    // of unspecified content. Scribbled puts wrong text and numbers in place, so any field the
    // parser does not set again for its next entry shows up in the output.
    enum class Leave { Copied, MovedFrom, Scribbled };
    explicit ScribblingSink(Leave leave) : leave_(leave) {}

    // Groups are stored in the order they are announced, and OnEntries uses an entry's GroupId as
    // the position in this list. That works only while ids count up from 0 and a group is
    // announced before its first entry.
    void OnGroup(ParsedGroup group) override { groups_.push_back(std::move(group)); }
    void OnEntries(std::span<ParsedChannel> entries) override
    {
        for (auto& entry : entries) {
            // An id that has not been announced makes at() throw. So does a negative one, which
            // the cast turns into a huge index.
            auto& kept = groups_.at(static_cast<std::size_t>(entry.GroupId)).Channels;
            if (leave_ == Leave::MovedFrom) {
                // After the move there is nothing left worth copying, so the rest of the loop is
                // passed over.
                kept.push_back(std::move(entry));
                continue;
            }
            // The copy has to be taken before the entry is overwritten, or the kept channel would
            // hold the scribbled text.
            kept.push_back(entry);
            if (leave_ == Leave::Scribbled) {
                for (auto* text :
                     {&entry.Name, &entry.Tag, &entry.Url, &entry.DisplayName, &entry.Extra})
                    *text = std::string(100, 'z');
                // The numbers are spoiled as well: if the parser left the old GroupId in place,
                // the next use of this entry would fail at the lookup above.
                entry.Index = entry.GroupId = -1;
            }
        }
    }
    // Public so that the test can print the collected groups once parsing is done.
    std::vector<ParsedGroup> groups_;

private:
    Leave leave_;
};

// A playlist is built together with the output it should give, then parsed once for each way the
// sink can leave its entries. Entry 5 shows how the patterns combine: it goes to B, has no tvg-id,
// no tvg-name and no logo, is therefore named "Title 5", and gets index 1 in B, after entry 1.
TEST(AttributePlaylistParserTest, EntriesOfALaterBatchCarryNothingOfAnEarlierOne)
{
    // Entries with and without each attribute, over three batches, so that every place of the
    // batch holds entries of both kinds in turn.
    std::string text;
    std::string expected;
    // Entries of both groups alternate in the playlist, but the printed form lists one group after
    // the other. Each group therefore collects its own lines and counts its own indexes. Entry 0
    // goes to A and entry 1 to B, which fixes the ids 0 and 1.
    std::string groupA = "[0 A]\n";
    std::string groupB = "[1 B]\n";
    int indexA = 0;
    int indexB = 0;
    // The 77 entries beyond two batches arrive only if the parser also hands over what is left at
    // the end of the stream.
    const int count = static_cast<int>(PlaylistParser::kBatchSize) * 2 + 77;
    for (int i = 0; i < count; ++i) {
        const auto n = std::to_string(i);
        // Entries 1, 5, 9 and so on go to B. The attributes below follow steps of 2, 5 and 3, so
        // their combination repeats only after 30 entries.
        const bool inB = i % 4 == 1;
        text += "#EXTINF:-1";
        if (i % 2 == 0)
            text += " tvg-id=\"id" + n + "\"";
        if (i % 5 != 0)
            text += " tvg-name=\"Name " + n + "\"";
        if (i % 3 == 0)
            text += " tvg-logo=\"logo" + n + "\"";
        text += std::string(" group-title=\"") + (inB ? "B" : "A") + "\",Title " + n + "\n";
        // Every seventh address is 3,000 characters longer, so texts of very different lengths can
        // follow each other in the same place of a batch.
        const std::string address = "http://a/" + n + std::string(i % 7 == 0 ? 3000 : 0, 'u');
        text += address + "\n";
        // An entry without a tvg-name takes its title as the name, so a name left over from an
        // earlier entry would hide that title.
        const auto name = i % 5 != 0 ? "Name " + n : "Title " + n;
        auto& group = inB ? groupB : groupA;
        group += "  " + address + "|" + name + "|" + name + "|" + (i % 2 == 0 ? "id" + n : "") +
                 "|" + (i % 3 == 0 ? "logo" + n : "<none>") + "|" +
                 std::to_string(inB ? indexB++ : indexA++) + "\n";
    }
    expected = groupA + groupB;
    // The expected text is the same for all three: what a sink does to its entries must not change
    // what comes later. The stream is made anew each time, since a parse reads it to the end.
    for (auto leave : {ScribblingSink::Leave::Copied, ScribblingSink::Leave::MovedFrom,
                       ScribblingSink::Leave::Scribbled}) {
        std::istringstream stream(text);
        ScribblingSink sink(leave);
        AttributePlaylistParser().Parse(stream, sink);
        // The number in the failure text is the place in the enum: 0 for Copied, 1 for MovedFrom,
        // 2 for Scribbled.
        EXPECT_EQ(test::Describe(sink.groups_), expected) << static_cast<int>(leave);
    }
}

TEST(AttributePlaylistParserTest, ParseAsync)
{
    // The stream is shared, so the task can keep it alive for as long as it reads from it.
    auto stream =
        std::make_shared<std::istringstream>("#EXTINF:-1 group-title=\"G\",A\nhttp://a\n");
    const AttributePlaylistParser parser;
    EXPECT_EQ(parser.Kind(), 1);
    // SyncWait turns the task into its result, so the groups can be checked like those of the
    // direct call.
    const auto groups = async::SyncWait(parser.ParseAsync(stream));
    EXPECT_EQ(groups.at(0).Name, "G");
}

} // namespace
} // namespace tavlo::ingest
