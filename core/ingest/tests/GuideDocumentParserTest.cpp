#include "core/ingest/tests/GuideTestSupport.h"

#include "platform/async/SyncWait.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

namespace tavlo::ingest {
namespace {

using base::DateTime;
using base::DateTimeKind;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string Gzip(const std::string& text)
{
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

CombinedParseResult ParseFixture(std::string_view name, ParseReport* report = nullptr)
{
    auto reader =
        GuideXmlReader::ForFile(tavlo::testing::SharedFixture("xmltv/" + std::string(name)));
    return test::MakeDocumentParser().Parse(*reader, report);
}

TEST(GuideDocumentParserTest, SampleGuideWithChannelsAndProgrammes)
{
    const auto result = ParseFixture("test.xml");
    ASSERT_EQ(result.Channels.size(), 2u);
    EXPECT_EQ(result.Channels[0].ChannelId, "3sat.de");
    EXPECT_EQ(result.Channels[1].DisplayName, "ARD"); // the first of several names
    ASSERT_EQ(result.Programmes.size(), 1u);
    EXPECT_EQ(result.Programmes[0].ChannelId, "3sat.de");
    EXPECT_EQ(result.Programmes[0].Start, DateTime(2000, 6, 3, 16, 33, 0, DateTimeKind::Utc));
    EXPECT_EQ(result.Programmes[0].Icon, "http://image.example.com/dgXPhzNJH8H.jpg");
}

struct FixtureCase {
    const char* file;
    std::size_t channels;
    std::size_t programmes;
};

class GuideFixtureCases : public ::testing::TestWithParam<FixtureCase> {};

// Every public sample reads without error; the counts are the elements the samples hold.
TEST_P(GuideFixtureCases, Reads)
{
    const auto result = ParseFixture(GetParam().file);
    EXPECT_EQ(result.Channels.size(), GetParam().channels) << GetParam().file;
    EXPECT_EQ(result.Programmes.size(), GetParam().programmes) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(
    GuideDocumentParserTest, GuideFixtureCases,
    ::testing::Values(FixtureCase{"empty.xml", 0, 0}, FixtureCase{"test_empty.xml", 0, 1},
                      FixtureCase{"amp.xml", 0, 2}, FixtureCase{"x-whatever.xml", 0, 2},
                      FixtureCase{"test_livre.xml", 0, 1}, FixtureCase{"whitespace.xml", 0, 5},
                      FixtureCase{"dups.xml", 0, 7}, FixtureCase{"overlap.xml", 0, 14},
                      FixtureCase{"attrs.xml", 0, 1}, FixtureCase{"length.xml", 0, 1},
                      FixtureCase{"intervals.xml", 0, 6}, FixtureCase{"sort.xml", 0, 4}));

TEST(GuideDocumentParserTest, EntitiesAndLatin1)
{
    const auto amp = ParseFixture("amp.xml");
    EXPECT_EQ(amp.Programmes.at(0).Title, "&");
    EXPECT_EQ(amp.Programmes.at(0).Start, DateTime(2001, 8, 28, 23, 5, 0, DateTimeKind::Utc));
    const auto latin = ParseFixture("test_livre.xml");
    EXPECT_EQ(latin.Programmes.at(0).Title, "\xC2\xA3"); // the pound sign, read from ISO-8859-1
}

TEST(GuideDocumentParserTest, DocumentWithoutChannelsAndEmptyBody)
{
    test::TextGuide onlyProgrammes(
        "<tv><programme start=\"20240101000000\"><title>T</title></programme></tv>");
    const auto result = test::MakeDocumentParser().Parse(onlyProgrammes.Reader());
    EXPECT_TRUE(result.Channels.empty());
    EXPECT_EQ(result.Programmes.size(), 1u);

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
    EXPECT_EQ(result.Channels[0].DisplayName, "A");
}

TEST(GuideDocumentParserTest, MalformedGuideFailsWithItsName)
{
    test::TextGuide guide("<tv><channel id=\"a\"><display-name>A</channel></tv>");
    try {
        test::MakeDocumentParser().Parse(guide.Reader());
        FAIL() << "no error";
    } catch (const GuideFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("test guide"), std::string::npos) << error.what();
    }
    EXPECT_THROW(GuideXmlReader::ForFile("/nonexistent/guide.xml")->Read(), GuideFormatError);
}

TEST(GuideDocumentParserTest, GzipStreamAndFile)
{
    const auto text = ReadFile(tavlo::testing::SharedFixture("xmltv/test.xml"));
    const auto packed = Gzip(text);
    std::istringstream stream(packed);
    auto reader = GuideXmlReader::ForStream(stream);
    const auto fromStream = test::MakeDocumentParser().Parse(*reader);
    EXPECT_EQ(fromStream.Channels.size(), 2u);
    EXPECT_EQ(fromStream.Programmes.size(), 1u);

    tavlo::testing::TempDir dir;
    const auto path = dir / "guide.xml.gz";
    std::ofstream(path, std::ios::binary) << packed;
    const auto fromFile = async::SyncWait(
        test::MakeDocumentParser().ParseFileAsync(path, async::CancellationToken()));
    EXPECT_EQ(fromFile.Channels.size(), 2u);
    EXPECT_EQ(fromFile.Programmes.size(), 1u);
}

TEST(GuideDocumentParserTest, DamagedGzipFails)
{
    auto packed = Gzip(std::string(10000, 'x'));
    packed.resize(packed.size() / 2);
    packed[20] ^= 0x55;
    std::istringstream stream(packed);
    auto reader = GuideXmlReader::ForStream(stream);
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
    test::MakeDocumentParser().Read(guide.Reader(), onChannel, onProgramme);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(programmes, 1);
}

TEST(GuideDocumentParserTest, ParseAsyncFromAStream)
{
    auto stream = std::make_shared<std::istringstream>(
        ReadFile(tavlo::testing::SharedFixture("xmltv/test.xml")));
    const auto result = async::SyncWait(test::MakeDocumentParser().ParseAsync(stream, {}));
    EXPECT_EQ(result.Channels.size(), 2u);
}

TEST(GuideDocumentParserTest, TaskOutlivesTheParserObject)
{
    auto stream = std::make_shared<std::istringstream>(
        "<tv><channel id=\"a\"><display-name>A</display-name></channel></tv>");
    auto parser = std::make_shared<GuideDocumentParser>(test::MakeProgrammeParser(),
                                                        test::MakeChannelParser());
    auto task = parser->ParseAsync(stream, {});
    parser.reset();
    const auto result = async::SyncWait(std::move(task));
    EXPECT_EQ(result.Channels.size(), 1u);
}

} // namespace
} // namespace tavlo::ingest
