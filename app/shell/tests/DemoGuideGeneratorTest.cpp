/*
 * Checks the guide made for the demo channels by reading the generated XML back with a regular
 * expression. Times are compared as text, which works because each is written in the same UTC
 * form. The main test follows each channel from one programme to the next and so proves that no
 * time is left out.
 */
#include "app/shell/demo/DemoGuideGenerator.h"

#include "testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <regex>

namespace tavlo::shell {
namespace {

TEST(DemoGuideGenerator, WritesGuideTimesInUtc)
{
    EXPECT_EQ(DemoGuideGenerator::GuideTime(base::DateTime::FromUnixSeconds(std::int64_t{0})),
              "19700101000000 +0000");
    EXPECT_EQ(
        DemoGuideGenerator::GuideTime(base::DateTime::FromUnixSeconds(std::int64_t{1'700'000'000})),
        "20231114221320 +0000");
}

struct Slot {
    std::string channel;
    std::string start;
    std::string stop;
};

// The pattern expects the attributes in the order start, stop, channel, and the groups are
// reordered to fit Slot. The expression is static because the iterator keeps a pointer to it.
std::vector<Slot> ProgrammesOf(const std::string& xml)
{
    static const std::regex programme(
        R"re(<programme start="([^"]+)" stop="([^"]+)" channel="([^"]+)">)re");
    std::vector<Slot> slots;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), programme);
         it != std::sregex_iterator(); ++it)
        slots.push_back({(*it)[3].str(), (*it)[1].str(), (*it)[2].str()});
    return slots;
}

// Two days from the local midnight it was made for, without a gap, for every channel.
TEST(DemoGuideGenerator, CoversTheDaysWithoutGapsForEveryChannel)
{
    tavlo::testing::ScopedTimeZone zone("Europe/Berlin");
    // This is 15:46:40 UTC on 16 December 2025, or 16:46:40 in Berlin, so the local midnight
    // before it is clearly a different moment.
    const auto now = base::DateTime::FromUnixSeconds(std::int64_t{1'765'900'000});
    const auto dayStart = now.LocalMidnightUtc();
    const std::vector<DemoGuideChannel> channels = {{"tavlo.news", "Tavlo News"},
                                                    {"tavlo.sport", "Sport & <More>"}};
    const auto xml = DemoGuideGenerator().Generate(channels, dayStart);

    EXPECT_NE(xml.find("<display-name>Sport &amp; &lt;More&gt;</display-name>"), std::string::npos);
    EXPECT_EQ(xml.find("<More>"), std::string::npos) << "names are escaped";
    const auto slots = ProgrammesOf(xml);
    const auto perChannel = std::size_t(DemoGuideGenerator::kCoveredDays * 24 * 60 /
                                        DemoGuideGenerator::kProgrammeMinutes);
    ASSERT_EQ(slots.size(), 2 * perChannel);
    for (const std::string id : {"tavlo.news", "tavlo.sport"}) {
        // Expected holds the stop of the previous programme, beginning with the day's start. A gap
        // or an overlap makes the next start differ, and the last stop must be the end of the
        // covered days.
        std::string expected = DemoGuideGenerator::GuideTime(dayStart);
        for (const auto& slot : slots) {
            if (slot.channel != id)
                continue;
            EXPECT_EQ(slot.start, expected) << id;
            expected = slot.stop;
        }
        EXPECT_EQ(expected,
                  DemoGuideGenerator::GuideTime(dayStart.AddDays(DemoGuideGenerator::kCoveredDays)))
            << id;
    }
    // Berlin's midnight of 16 December 2025 is 23:00 UTC the day before.
    EXPECT_EQ(slots.front().start, "20251215230000 +0000");
}

} // namespace
} // namespace tavlo::shell
