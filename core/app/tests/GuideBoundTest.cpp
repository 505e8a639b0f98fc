#include "core/app/guide/GuideImporter.h"
#include "core/app/tests/CoordinatorFixture.h"
#include "core/ingest/GuideProgrammeCheck.h"
#include "core/ingest/ProgrammeGuideXmlParser.h"
#include "net/HttpClient.h"
#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::app::testing {
namespace {

// A guide of `channels` channels with `programmes` hour-long programmes each from today, the
// whole programme list written `repeats` times over.
std::string RepeatingGuide(int channels, int programmes, int repeats)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<tv>\n";
    for (int r = 0; r < repeats; ++r)
        for (int c = 0; c < channels; ++c)
            for (int p = 0; p < programmes; ++p)
                xml += "<programme channel=\"ch" + std::to_string(c) + "\" start=\"20260310" +
                       (p < 10 ? "0" : "") + std::to_string(p) + "0000 +0000\" stop=\"20260310" +
                       (p + 1 < 10 ? "0" : "") + std::to_string(p + 1) +
                       "0000 +0000\"><title>Show " + std::to_string(p) + "</title></programme>\n";
    return xml + "</tv>\n";
}

class GuideBoundTest : public CoordinatorTest {
protected:
    tavlo::testing::ScopedTimeZone zone_{"UTC"};
    std::shared_ptr<GuideImporter> Importer()
    {
        auto parser = std::make_shared<ingest::ProgrammeGuideXmlParser>(
            std::make_shared<ingest::GuideProgrammeCheck>(), clock_);
        return std::make_shared<GuideImporter>(std::make_shared<net::HttpClient>(), parser,
                                               database_, clock_, loggers_);
    }
    std::int64_t Import(GuideImporter& importer, const std::string& xml)
    {
        const auto file = dir_ / "guide.xml";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << xml;
        return Wait(
            importer.ImportFileAsync(file, GuideSource{"g", "Guide", "", {}, std::nullopt}, {}));
    }
    std::int64_t Stored() { return Count("SELECT COUNT(*) FROM Programmes"); }
};

// A guide that repeats itself stores each programme once, and one beyond the bound is refused
// whole with a message that says why, while the guide stored before stays.
TEST_F(GuideBoundTest, ARepeatedProgrammeIsStoredOnceAndAGuideBeyondTheBoundKeepsTheOldOne)
{
    auto importer = Importer();
    EXPECT_EQ(Import(*importer, RepeatingGuide(3, 8, 50)), 24);
    EXPECT_EQ(Stored(), 24);

    importer->SetMaxProgrammes(30);
    try {
        Import(*importer, RepeatingGuide(4, 8, 2));
        FAIL() << "a guide of 32 programmes passed a bound of 30";
    } catch (const GuideImportError& error) {
        EXPECT_NE(std::string(error.what()).find("more than 30 programmes"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find(GuideImporter::kMaxProgrammesSetting),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(Stored(), 24);
    // At the bound, the guide is stored.
    EXPECT_EQ(Import(*importer, RepeatingGuide(3, 10, 3)), 30);
    EXPECT_EQ(Stored(), 30);

    // The check of a guide the user is about to add counts and refuses alike.
    server_.Set("/guide.xml", 200, RepeatingGuide(3, 10, 4));
    EXPECT_EQ(Wait(importer->CheckAsync(server_.Address("/guide.xml"), {})), 30);
    server_.Set("/guide.xml", 200, RepeatingGuide(4, 8, 1));
    EXPECT_THROW(Wait(importer->CheckAsync(server_.Address("/guide.xml"), {})), GuideImportError);
    EXPECT_EQ(Stored(), 30);
}

} // namespace
} // namespace tavlo::app::testing
