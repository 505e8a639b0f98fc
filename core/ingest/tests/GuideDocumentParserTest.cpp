/*
 * Feeds whole guide documents to the document parser, from fixture files, in-memory text, streams
 * and gzip data, and checks the channels and programmes that come out. Most tests go through a
 * reader and a parser built by the shared helpers, whose clock stands in 1990 so that the
 * programme check does not drop the samples as too old. Others look at the report of skipped
 * items, at the errors for damaged input, and at the asynchronous calls, which are waited for in
 * place.
 */
#include "core/ingest/tests/GuideTestSupport.h"

#include "platform/async/SyncWait.h"
#include "testing/FileText.h"
#include "testing/GzipText.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::ingest {
namespace {

using base::DateTime;
using base::DateTimeKind;

using tavlo::testing::ReadFile;

std::filesystem::path GuideFixture(std::string_view name)
{
    return tavlo::testing::SourceFile("core/ingest/tests/fixtures/guides/" + std::string(name));
}

// Without a report the parse runs the same but leaves no record of what it skipped. The reader
// needs to live just for this call, since the result is returned by value.
CombinedParseResult ParseFixture(std::string_view name, ParseReport* report = nullptr)
{
    auto reader = GuideXmlReader::ForFile(GuideFixture(name));
    return test::MakeDocumentParser().Parse(*reader, report);
}

DateTime GuideUtc(int year, int month, int day, int hour, int minute)
{
    return DateTime(year, month, day, hour, minute, 0, DateTimeKind::Utc);
}

// A missing title becomes a visible placeholder, so a comparison fails with a readable list
// instead of throwing on an empty optional.
std::vector<std::string> Titles(const CombinedParseResult& result)
{
    std::vector<std::string> titles;
    for (const auto& programme : result.Programmes)
        titles.push_back(programme.Title.value_or("<none>"));
    return titles;
}

TEST(GuideDocumentParserTest, SampleGuideWithChannelsAndProgrammes)
{
    const auto result = ParseFixture("guide.xml");
    ASSERT_EQ(result.Channels.size(), 2u);
    EXPECT_EQ(result.Channels[0].ChannelId, "harbour.tv");
    EXPECT_EQ(result.Channels[0].Icon, "http://images.example.com/harbour.png");
    EXPECT_EQ(result.Channels[1].DisplayName, "Valley One"); // the first of several names
    // The message after the check is evaluated only when the check fails, which means an icon is
    // present, so the dereference never meets an empty optional.
    EXPECT_FALSE(result.Channels[1].Icon.has_value()) << *result.Channels[1].Icon;
    ASSERT_EQ(result.Programmes.size(), 2u);
    const auto& news = result.Programmes[0];
    EXPECT_EQ(news.ChannelId, "harbour.tv");
    EXPECT_EQ(news.Title, "Evening News");
    EXPECT_EQ(news.TitleAttribute, "en");
    EXPECT_EQ(news.SecondaryText, "Headlines");
    EXPECT_EQ(news.DetailText, "The day in twenty minutes.");
    EXPECT_EQ(news.Icon, "http://images.example.com/news.jpg");
    EXPECT_EQ(news.Start, GuideUtc(2024, 3, 1, 18, 0));
    EXPECT_EQ(news.Stop, GuideUtc(2024, 3, 1, 19, 0));
    EXPECT_FALSE(result.Programmes[1].Icon.has_value());
}

TEST(GuideDocumentParserTest, TimesInEveryLayoutAndZoneBecomeUtc)
{
    ParseReport report;
    const auto result = ParseFixture("time-formats.xml", &report);
    struct Expected {
        const char* title;
        DateTime start;
        DateTime stop;
    };
    // The parser gives a stop that is absent or unreadable as the smallest date, not as an empty
    // optional, so callers have to compare with this value.
    const auto missing = DateTime::MinValue();
    // The titles name the layout under test, and the order is that of the fixture, as the loop
    // below pairs both lists by index. The last row shows that an unreadable stop costs a
    // programme its end but not its place in the result.
    const std::vector<Expected> expected = {
        {"no zone", GuideUtc(2024, 3, 1, 20, 30), GuideUtc(2024, 3, 1, 21, 30)},
        {"ahead", GuideUtc(2024, 3, 1, 19, 30), GuideUtc(2024, 3, 1, 20, 30)},
        {"behind", GuideUtc(2024, 3, 2, 1, 30), missing},
        {"named", GuideUtc(2024, 3, 1, 19, 30), missing},
        {"zulu", GuideUtc(2024, 3, 1, 20, 30), missing},
        {"date only", GuideUtc(2024, 3, 1, 0, 0), missing},
        {"unreadable stop", GuideUtc(2024, 3, 1, 20, 30), missing},
    };
    // Stops the test on a different count, because the loop indexes the programmes by the length
    // of the expected list.
    ASSERT_EQ(result.Programmes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& programme = result.Programmes[i];
        EXPECT_EQ(programme.Title, expected[i].title);
        EXPECT_EQ(programme.Start, expected[i].start) << expected[i].title;
        EXPECT_EQ(programme.Stop, expected[i].stop) << expected[i].title;
    }
    // A start that cannot be read is no time at all, which lies before any reference time.
    ASSERT_EQ(report.Skipped, 1);
    // Besides the count, the report has to keep a sample with the reason. If it were missing, at()
    // would throw and fail the test instead of reading past the end.
    EXPECT_EQ(report.Samples.at(0).Reason, "programme starting before the reference time");
}

// The expected content of one fixture. Channels are compared by number only, programmes by title
// and in document order.
struct FixtureCase {
    const char* file;
    std::size_t channels;
    std::vector<std::string> titles;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show the parameter.
// Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.file;
}

class GuideFixtureCases : public ::testing::TestWithParam<FixtureCase> {};

// Each guide reads without error and yields the channels and programme titles it holds.
TEST_P(GuideFixtureCases, Reads)
{
    const auto result = ParseFixture(GetParam().file);
    EXPECT_EQ(result.Channels.size(), GetParam().channels);
    EXPECT_EQ(Titles(result), GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(
    GuideDocumentParserTest, GuideFixtureCases,
    ::testing::Values(
        FixtureCase{"guide.xml", 2, {"Evening News", "Mountain Walks"}},
        // Unknown elements and attributes are passed over, and so is a title nested in one.
        FixtureCase{"unknown-elements.xml", 1, {"Outer Title", "Second"}},
        // Overlaps, duplicates and reversed times are the guide's business: all are kept.
        FixtureCase{"overlapping.xml", 0, {"Long", "Inside", "Long", "Zero length", "Ends first"}},
        // Empty children change nothing; channels without id or name and programmes without a
        // title are left out.
        FixtureCase{"empty-children.xml", 1, {"Padded"}}));

TEST(GuideDocumentParserTest, EntitiesAndLatin1)
{
    const auto entities = ParseFixture("entities.xml");
    ASSERT_EQ(entities.Programmes.size(), 2u);
    EXPECT_EQ(entities.Programmes[0].Title, "Salt & Pepper");
    // The accented e takes two bytes in UTF-8 and the smiling face three, so both named and
    // numbered characters can be compared byte by byte here.
    EXPECT_EQ(entities.Programmes[0].DetailText, "<live> \"caf\xC3\xA9\" \xE2\x98\xBA");
    EXPECT_EQ(entities.Programmes[1].Title, "Tom & Jerry");
    // References are resolved in a single pass. If the outcome were read again, this text would
    // begin with a bare ampersand.
    EXPECT_EQ(entities.Programmes[1].DetailText, "&amp; stays written out once");

    const auto latin = ParseFixture("latin1.xml");
    ASSERT_EQ(latin.Programmes.size(), 1u);
    // The pound sign and the accented e, read from ISO-8859-1 into UTF-8.
    EXPECT_EQ(latin.Programmes[0].Title, "\xC2\xA3 for a Caf\xC3\xA9");
}

TEST(GuideDocumentParserTest, UnknownElementsAreReportedAndDeeperIconsIgnored)
{
    ParseReport report;
    const auto result = ParseFixture("unknown-elements.xml", &report);
    ASSERT_EQ(result.Programmes.size(), 2u);
    // The rating's icon belongs to the rating, not to the programme.
    EXPECT_FALSE(result.Programmes[0].Icon.has_value());
    EXPECT_EQ(result.Channels.at(0).DisplayName, "A");
    std::vector<std::string> reasons;
    for (const auto& sample : report.Samples)
        reasons.push_back(sample.Reason);
    // Looks for each reason anywhere in the list, so neither the order of the samples nor further
    // reports matter.
    for (const char* element : {"<x-header>", "<x-between>", "<x-trailer>"})
        EXPECT_THAT(reasons, ::testing::Contains("unknown element " + std::string(element)));
}

TEST(GuideDocumentParserTest, DocumentWithoutChannelsAndEmptyBody)
{
    test::TextGuide onlyProgrammes(
        "<tv><programme start=\"20240101000000\"><title>T</title></programme></tv>");
    const auto result = test::MakeDocumentParser().Parse(onlyProgrammes.Reader());
    EXPECT_TRUE(result.Channels.empty());
    EXPECT_EQ(result.Programmes.size(), 1u);

    // Here the tv element sits inside another root and holds nothing. That is a valid guide with
    // no records, not an error.
    test::TextGuide empty("<xmltv><tv></tv></xmltv>");
    const auto none = test::MakeDocumentParser().Parse(empty.Reader());
    EXPECT_TRUE(none.Channels.empty());
    EXPECT_TRUE(none.Programmes.empty());
}

TEST(GuideDocumentParserTest, NoEntityExpansionNoDtdNoNetwork)
{
    // An external entity must not pull in a local file, and an entity defined in the document
    // must not be expanded.
    test::TextGuide guide("<?xml version=\"1.0\"?>\n"
                          "<!DOCTYPE tv SYSTEM \"http://127.0.0.1:9/xmltv.dtd\" [\n"
                          "<!ENTITY secret SYSTEM \"file:///etc/hostname\">\n"
                          "<!ENTITY word \"expanded\">\n]>\n"
                          "<tv><channel id=\"a\"><display-name>A&secret;&word;</display-name>"
                          "</channel></tv>");
    const auto result = test::MakeDocumentParser().Parse(guide.Reader());
    ASSERT_EQ(result.Channels.size(), 1u);
    // Both references vanish without text and without an error, so of the whole name just the
    // leading A is left, and the channel still counts as named.
    EXPECT_EQ(result.Channels[0].DisplayName, "A");
}

TEST(GuideDocumentParserTest, MalformedGuideFailsWithItsName)
{
    // The channel end tag arrives while display-name is still open, which no XML reader may
    // accept.
    test::TextGuide guide("<tv><channel id=\"a\"><display-name>A</channel></tv>");
    try {
        test::MakeDocumentParser().Parse(guide.Reader());
        // Reached only if parsing succeeds. It records the failure and leaves the test; any
        // exception of another type passes the handler below and fails the test too.
        FAIL() << "no error";
    } catch (const GuideFormatError& error) {
        // The name given to the in-memory reader must appear in the message, so that an error can
        // be traced to its guide.
        EXPECT_NE(std::string(error.what()).find("test guide"), std::string::npos) << error.what();
    }
    // A file that does not exist ends in the same error type as a malformed one. Opening and
    // reading are in one statement, so the test does not fix which of the two steps throws.
    EXPECT_THROW(GuideXmlReader::ForFile("/nonexistent/guide.xml")->Read(), GuideFormatError);
}

TEST(GuideDocumentParserTest, GzipStreamAndFile)
{
    const auto text = ReadFile(GuideFixture("guide.xml"));
    const auto packed = tavlo::testing::GzipText(text);
    std::istringstream stream(packed);
    // The stream is handed over just as plain text would be, with no word about compression, so
    // the reader has to tell from the content.
    auto reader = GuideXmlReader::ForStream(stream);
    const auto fromStream = test::MakeDocumentParser().Parse(*reader);
    EXPECT_EQ(fromStream.Channels.size(), 2u);
    EXPECT_EQ(fromStream.Programmes.size(), 2u);

    tavlo::testing::TempDir dir;
    const auto path = dir / "guide.xml.gz";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the parser opens it.
    std::ofstream(path, std::ios::binary) << packed;
    const auto fromFile = async::SyncWait(
        test::MakeDocumentParser().ParseFileAsync(path, async::CancellationToken()));
    EXPECT_EQ(fromFile.Channels.size(), 2u);
    EXPECT_EQ(fromFile.Programmes.size(), 2u);
}

TEST(GuideDocumentParserTest, DamagedGzipFails)
{
    auto packed = tavlo::testing::GzipText(std::string(10000, 'x'));
    // Cutting the data in half loses the checksum and length that end a gzip stream, so it cannot
    // be read to a proper end.
    packed.resize(packed.size() / 2);
    packed[20] ^= 0x55;
    std::istringstream stream(packed);
    auto reader = GuideXmlReader::ForStream(stream);
    // The reader is created outside this check, so building it over damaged data must succeed; the
    // error belongs to the parse, when the data is unpacked.
    EXPECT_THROW(test::MakeDocumentParser().Parse(*reader), GuideFormatError);
}

TEST(GuideDocumentParserTest, SinksReceiveRecordsAsTheyAreRead)
{
    test::TextGuide guide("<tv><channel id=\"a\"><display-name>A</display-name></channel>"
                          "<programme start=\"20240101000000\"><title>T</title></programme></tv>");
    int channels = 0;
    int programmes = 0;
    GuideChannelSink onChannel = [&](GuideChannel&&) { ++channels; };
    GuideProgrammeSink onProgramme = [&](GuideProgramme&&) { ++programmes; };
    // This call collects nothing itself: each record goes to one of the two callbacks, which
    // receive it as an rvalue and may move from it.
    test::MakeDocumentParser().Read(guide.Reader(), onChannel, onProgramme);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(programmes, 1);
}

TEST(GuideDocumentParserTest, ParseAsyncFromAStream)
{
    // The stream is passed as a shared pointer, so it can stay alive for as long as a task reads
    // from it.
    auto stream = std::make_shared<std::istringstream>(ReadFile(GuideFixture("guide.xml")));
    const auto result = async::SyncWait(test::MakeDocumentParser().ParseAsync(stream, {}));
    EXPECT_EQ(result.Channels.size(), 2u);
}

TEST(GuideDocumentParserTest, TaskOutlivesTheParserObject)
{
    auto stream = std::make_shared<std::istringstream>(
        "<tv><channel id=\"a\"><display-name>A</display-name></channel></tv>");
    // Held by pointer so that the test can choose the moment at which the parser is destroyed.
    auto parser = std::make_shared<GuideDocumentParser>(test::MakeProgrammeParser(),
                                                        test::MakeChannelParser());
    auto task = parser->ParseAsync(stream, {});
    // The parser goes away after the task is made and before its result is awaited. The task
    // therefore has to own what it uses, such as the two element parsers, and must not reach back
    // into the parser object.
    parser.reset();
    const auto result = async::SyncWait(std::move(task));
    EXPECT_EQ(result.Channels.size(), 1u);
}

} // namespace
} // namespace tavlo::ingest
