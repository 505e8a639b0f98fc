#include "platform/base/SpdlogLoggerFactory.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavlo::base {
namespace {

using tavlo::testing::TempDir;

std::string ReadFolder(const std::filesystem::path& folder)
{
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

// The loggers redact every line on every sink, whatever the caller passed in.
TEST(SpdlogLoggerFactoryTest, NoSinkSeesCredentials)
{
    TempDir dir;
    SpdlogLoggerFactory::Options options;
    options.console = true;
    options.logFolder = dir / "logs";
    ::testing::internal::CaptureStderr();
    {
        SpdlogLoggerFactory factory(options);
        auto logger = factory.CreateLogger("test");
        logger->Info("adding {}", "http://bob:hunter2@srv.tv/get.php?password=hunter2");
        logger->Error("the playlist {} could not be loaded",
                      "data/pl.m3u?username=bob&password=hunter2");
        logger->Warning("entry {}", "http://srv.tv/a.m3u8#password=hunter2");
        factory.Flush();
    }
    const std::string console = ::testing::internal::GetCapturedStderr();
    const std::string file = ReadFolder(dir / "logs");
    for (const auto& [sink, text] : {std::pair{"console", console}, std::pair{"file", file}}) {
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << sink << ":\n" << text;
        EXPECT_NE(text.find("data/pl.m3u?username=***&password=***"), std::string::npos)
            << sink << ":\n"
            << text;
    }
}

// The journal gets the lines when it is asked for and listens (its socket is there).
struct JournalCase {
    const char* name;
    bool identifier;
    bool socketThere;
    bool expected;
};

class SpdlogJournalTest : public ::testing::TestWithParam<JournalCase> {};

TEST_P(SpdlogJournalTest, WritesToTheJournalOnlyWhenAskedAndItListens)
{
    TempDir dir;
    SpdlogLoggerFactory::Options options;
    options.console = false;
    options.logFolder = dir / "logs";
    options.journalSocket = dir / "journal.socket";
    if (GetParam().socketThere)
        std::ofstream(options.journalSocket) << "";
    if (GetParam().identifier)
        options.journalIdentifier = "tavlo-test";
    SpdlogLoggerFactory factory(options);
    EXPECT_EQ(factory.WritesToJournal(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Journal, SpdlogJournalTest,
                         ::testing::Values(JournalCase{"AskedAndListening", true, true, true},
                                           JournalCase{"AskedWithoutJournal", true, false, false},
                                           JournalCase{"NotAsked", false, true, false}),
                         [](const ::testing::TestParamInfo<JournalCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace tavlo::base
