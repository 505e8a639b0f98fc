/*
 * Writes small film lists into a temporary folder, reads them back and compares every field, then
 * checks the list bundled with the application. A relative trailer must come back as a
 * percent-encoded file address, while a web address stays as written. A folder without a list
 * gives an empty result, but a damaged list throws an error that names the file.
 */
#include "app/shell/demo/DemoFilmDetails.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavlo::shell {
namespace {

TEST(DemoFilmDetails, EachFilmOfTheFileIsAKeyedDetailWithItsTrailerInTheDemoFolder)
{
    tavlo::testing::TempDir folder;
    std::ofstream(folder / DemoFilmDetails::kFileName)
        << R"([{"title": "Northern Lights", "year": 2024, "description": "Auroras.",
                "trailer": "films/northern lights.mp4"},
               {"title": "Remote", "trailer": "https://trailers.example.org/r"}])";
    const auto details = DemoFilmDetails::Read(folder.Path());
    ASSERT_EQ(details.size(), 2u);
    // The expected address is built from the canonical folder, because a temporary folder may
    // itself be reached through a symbolic link.
    const auto base = "file://" + std::filesystem::weakly_canonical(folder.Path()).string();
    EXPECT_EQ(details[0].Key, std::string(DemoFilmDetails::kKeyPrefix) + "Northern Lights");
    EXPECT_EQ(details[0].Title, "Northern Lights");
    EXPECT_EQ(details[0].Year, 2024);
    EXPECT_EQ(details[0].Description, "Auroras.");
    EXPECT_EQ(details[0].Links, std::vector<std::string>{base + "/films/northern%20lights.mp4"});
    EXPECT_FALSE(details[1].Year);
    EXPECT_FALSE(details[1].Description);
    EXPECT_EQ(details[1].Links, std::vector<std::string>{"https://trailers.example.org/r"});
}

TEST(DemoFilmDetails, AMissingFileHasNoneAndADamagedOneIsNamed)
{
    tavlo::testing::TempDir folder;
    EXPECT_TRUE(DemoFilmDetails::Read(folder.Path()).empty());
    // The three texts are an object where a list is expected, an entry without a title, and JSON
    // that breaks off.
    for (const char* damaged : {R"({"title": "Not a list"})", "[{\"year\": 2020}]", "[{"}) {
        SCOPED_TRACE(damaged);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the read.
        std::ofstream(folder / DemoFilmDetails::kFileName, std::ios::trunc) << damaged;
        try {
            DemoFilmDetails::Read(folder.Path());
            ADD_FAILURE() << "read without complaint";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(DemoFilmDetails::kFileName),
                      std::string::npos);
        }
    }
}

TEST(DemoFilmDetails, TheBundledDemoDescribesBothOfItsFilms)
{
    const auto details = DemoFilmDetails::Read(TAVLO_SOURCE_DIR "/apps/tavlo/demo");
    ASSERT_EQ(details.size(), 2u);
    for (const auto& detail : details) {
        SCOPED_TRACE(detail.Title.value_or(""));
        EXPECT_TRUE(detail.Year);
        EXPECT_TRUE(detail.Description && detail.Description->size() > 80);
        // This must stop the test on a mismatch, since Links[0] is read next.
        ASSERT_EQ(detail.Links.size(), 1u);
        // The trailer is one of the demo's own clips.
        const auto path = detail.Links[0].substr(std::string("file://").size());
        EXPECT_TRUE(std::filesystem::exists(path)) << detail.Links[0];
    }
}

} // namespace
} // namespace tavlo::shell
