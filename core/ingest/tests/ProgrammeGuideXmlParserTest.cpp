/*
 * Feeds short guide documents, built in memory, to the programme parser and checks which
 * programmes come back and what their fields hold. Several tests go through Programmes, which puts
 * the root element around a fragment; those that need a declared entity or a chosen clock build
 * the guide text themselves. One test takes the parser's reference time and tries it as the limit
 * in GuideProgrammeCheck, and the last one parses from a stream through the async entry point.
 */
#include "core/ingest/tests/GuideTestSupport.h"

#include "platform/async/SyncWait.h"

#include <gtest/gtest.h>

namespace tavlo::ingest {
namespace {

using base::DateTime;
using base::DateTimeKind;

// Parses body inside a tv root with a new parser for each call. report may stay null when a test
// does not look at the counts.
std::vector<GuideProgramme> Programmes(const std::string& body, ParseReport* report = nullptr)
{
    // The guide is a named local so that it is still alive while Parse reads through
    // guide.Reader().
    test::TextGuide guide("<tv>" + body + "</tv>");
    return test::MakeProgrammeParser()->Parse(guide.Reader(), report);
}

// The +0100 offset is subtracted, so 12:00 to 13:00 in the text becomes 11:00 to 12:00 UTC. Spaces
// around the channel id and the title are trimmed. The icon inside star-rating comes after the
// programme's own icon and must not replace it.
TEST(ProgrammeGuideXmlParserTest, ReadsEveryField)
{
    const auto programmes = Programmes(
        "<programme start=\"20240101120000 +0100\" stop=\"20240101130000 +0100\" channel=\" a \">"
        "<title lang=\"en\"> Title </title><sub-title>Sub</sub-title><desc>Detail</desc>"
        "<icon src=\"http://i/p.png\"/><credits><actor>X</actor></credits>"
        "<star-rating><icon src=\"stars.png\"/></star-rating></programme>");
    ASSERT_EQ(programmes.size(), 1u);
    const auto& p = programmes[0];
    EXPECT_EQ(p.ChannelId, "a");
    EXPECT_EQ(p.Title, "Title");
    EXPECT_EQ(p.TitleAttribute, "en");
    EXPECT_EQ(p.SecondaryText, "Sub");
    EXPECT_EQ(p.DetailText, "Detail");
    EXPECT_EQ(p.Icon, "http://i/p.png");
    EXPECT_EQ(p.Start, DateTime(2024, 1, 1, 11, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(p.Stop, DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc));
    // Parsing leaves Key empty.
    EXPECT_TRUE(p.Key.IsEmpty());
}

// The title inside x-random must not be taken for a programme's, and reading has to resume at the
// programme after it. Two elements are passed over here, but Skipped rises by only one.
TEST(ProgrammeGuideXmlParserTest, ChannelsAndUnknownElementsBetweenProgrammesArePassedOver)
{
    ParseReport report;
    const auto programmes = Programmes(
        "<programme start=\"20240101120000\" channel=\"a\"><title>One</title></programme>"
        "<channel id=\"late\"><display-name>Late</display-name></channel>"
        "<x-random><title>Not a programme</title></x-random>"
        "<programme start=\"20240101130000\" channel=\"a\"><title>Two</title></programme>",
        &report);
    ASSERT_EQ(programmes.size(), 2u);
    EXPECT_EQ(programmes[1].Title, "Two");
    EXPECT_EQ(report.Skipped, 1);
}

// Attribute values are read as the document gives them, whatever shape they take in the
// reader: plain text, character and entity references, empty, or in a namespace (another
// attribute).
TEST(ProgrammeGuideXmlParserTest, AttributeValuesInEveryShape)
{
    // Programme is a fragment that starts in the programme's attribute list and ends just after
    // the opening title tag; the loop supplies the text on both sides of it.
    struct Case {
        const char* Name;
        std::string Programme;
        std::optional<std::string> ChannelId;
        std::optional<std::string> TitleAttribute;
    };
    // An attribute that is present but empty or blank gives an empty string, while one that is
    // present only under the xml prefix gives no value at all.
    const std::vector<Case> cases{
        {"plain", "channel=\"a.b\"><title lang=\"en\">", "a.b", "en"},
        {"character references", "channel=\"a&amp;b&#233;\"><title lang=\"&#x65;n\">", "a&b\u00e9",
         "en"},
        {"declared entity", "channel=\"&net; one\"><title lang=\"de\">", "Network one", "de"},
        {"empty and blank", "channel=\"\"><title lang=\"  \">", "", ""},
        {"namespaced only", "xml:channel=\"x\"><title xml:lang=\"en\">", std::nullopt,
         std::nullopt},
        {"single quotes, spaces", "channel=' c '><title  lang = 'fr' >", "c", "fr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The document type declares net, so "&net; one" can expand to "Network one". The start
        // carries no offset and is read as UTC.
        test::TextGuide guide("<!DOCTYPE tv [<!ENTITY net \"Network\">]><tv>"
                              "<programme start=\"20240101120000\" " +
                              c.Programme + "T</title></programme></tv>");
        const auto programmes = test::MakeProgrammeParser()->Parse(guide.Reader());
        ASSERT_EQ(programmes.size(), 1u);
        EXPECT_EQ(programmes[0].ChannelId, c.ChannelId);
        EXPECT_EQ(programmes[0].TitleAttribute, c.TitleAttribute);
        EXPECT_EQ(programmes[0].Start, DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc));
    }
}

// A programme without a title is dropped, so three elements give two records. Of two titles the
// later one wins and brings its own lang along. The empty sub-title sets no value and must not
// swallow the title directly after it.
TEST(ProgrammeGuideXmlParserTest, TitleRules)
{
    const auto programmes = Programmes(
        "<programme start=\"20240101120000\"><desc>no title</desc></programme>"
        "<programme start=\"20240101120000\"><title>First</title><title lang=\"de\">Second</title>"
        "</programme>"
        "<programme start=\"20240101120000\"><sub-title/><title>After empty</title></programme>");
    ASSERT_EQ(programmes.size(), 2u);
    EXPECT_EQ(programmes[0].Title, "Second");
    EXPECT_EQ(programmes[0].TitleAttribute, "de");
    EXPECT_EQ(programmes[1].Title, "After empty");
    EXPECT_EQ(programmes[1].SecondaryText, std::nullopt);
}

// An unreadable start drops the whole programme. A missing stop does not: the record is kept, with
// Stop at DateTime::MinValue().
TEST(ProgrammeGuideXmlParserTest, MissingAndUnreadableTimes)
{
    const auto programmes = Programmes(
        "<programme start=\"2024-01-01T12:00\" channel=\"a\"><title>Bad start</title></programme>"
        "<programme start=\"20240101120000\" channel=\"a\"><title>No stop</title></programme>");
    ASSERT_EQ(programmes.size(), 1u);
    EXPECT_EQ(programmes[0].Title, "No stop");
    EXPECT_EQ(programmes[0].Stop, DateTime::MinValue());
}

// Without a src the icon's text is taken as the address. An address with the File: prefix is
// refused, yet its programme is kept, only without an icon.
TEST(ProgrammeGuideXmlParserTest, ImagesFromTextAndRejectedPrefix)
{
    const auto programmes =
        Programmes("<programme start=\"20240101120000\"><title>T</title><icon>http://i/t</icon>"
                   "</programme><programme start=\"20240101120000\"><title>U</title>"
                   "<icon src=\"File:/tmp/x\"/></programme>");
    ASSERT_EQ(programmes.size(), 2u);
    EXPECT_EQ(programmes[0].Icon, "http://i/t");
    EXPECT_EQ(programmes[1].Icon, std::nullopt);
}

// The self-closing programme has no title and gives no record. The next one follows with nothing
// in between, so a parser that advanced once too often after the empty element would miss it.
TEST(ProgrammeGuideXmlParserTest, EmptyProgrammeIsFollowedByTheNextNode)
{
    auto clock = test::EarlyClock();
    test::TextGuide guide("<tv><programme start=\"20240101120000\" channel=\"a\"/>"
                          "<programme start=\"20240101120000\"><title>T</title></programme></tv>");
    const auto programmes = test::MakeProgrammeParser(clock)->Parse(guide.Reader());
    ASSERT_EQ(programmes.size(), 1u);
    EXPECT_EQ(programmes[0].Title, "T");
}

TEST(ProgrammeGuideXmlParserTest, ReferenceTimeIsTheStartOfTheLocalDay)
{
    auto clock =
        std::make_shared<base::ManualClock>(DateTime(2024, 3, 10, 15, 30, 0, DateTimeKind::Utc));
    const auto parser = test::MakeProgrammeParser(clock);
    const auto reference = parser->ReferenceTime();
    // The expected value comes from the same clock through LocalMidnightUtc, so no time zone is
    // written into the test.
    EXPECT_EQ(reference, clock->UtcNow().LocalMidnightUtc());

    GuideProgrammeCheck check;
    GuideProgramme programme;
    programme.Title = "T";
    programme.Start = reference;
    EXPECT_TRUE(check.IsAcceptable(programme, reference));
    // The limit is inclusive: a start equal to the reference passed above, and one TimeSpan unit
    // earlier fails.
    programme.Start = reference - base::TimeSpan(1);
    EXPECT_FALSE(check.IsAcceptable(programme, reference));
    // The start is put back first, so that only the empty title can cause the refusal.
    programme.Start = reference;
    programme.Title = "";
    EXPECT_FALSE(check.IsAcceptable(programme, reference));
}

TEST(ProgrammeGuideXmlParserTest, ParseAsyncFromAStream)
{
    auto stream = std::make_shared<std::istringstream>(
        "<tv><programme start=\"20240101120000\"><title>T</title></programme></tv>");
    // The temporary parser lives until the end of this full expression, so SyncWait has to finish
    // the task within the same statement.
    const auto programmes = async::SyncWait(test::MakeProgrammeParser()->ParseAsync(stream, {}));
    ASSERT_EQ(programmes.size(), 1u);
}

} // namespace
} // namespace tavlo::ingest
