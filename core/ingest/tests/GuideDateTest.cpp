/*
 * Runs guide timestamps through the date parser and compares each result with the expected UTC
 * time, or with no value where the text must be refused. A table drives one parameterised test,
 * and a separate test covers text that is absent altogether.
 */
#include "core/ingest/GuideDate.h"

#include <gtest/gtest.h>

namespace tavlo::ingest {
namespace {

using base::DateTime;
using base::DateTimeKind;

struct GuideDateCase {
    const char* text;
    std::optional<DateTime> expected;
};

DateTime Utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

class GuideDateCases : public ::testing::TestWithParam<GuideDateCase> {};

TEST_P(GuideDateCases, Parses)
{
    const auto result = ParseGuideDate(std::string_view(GetParam().text));
    EXPECT_EQ(result, GetParam().expected) << GetParam().text;
    // A refused text has no result to ask for its kind, so the check is limited to parsed ones.
    if (result) {
        EXPECT_EQ(result->Kind(), DateTimeKind::Utc);
    }
}

// An offset is subtracted to reach UTC: 09:00 at -0530 becomes 14:30, and 00:05 BST on 29 August
// becomes 23:05 on the 28th. Without a zone the time is taken as UTC. Refused are unknown zones,
// offsets out of range, 13 digits, impossible dates such as 31 February, and a time that its
// offset would move before year 1.
INSTANTIATE_TEST_SUITE_P(
    GuideDateTest, GuideDateCases,
    ::testing::Values(GuideDateCase{"20021010090000 +0100", Utc(2002, 10, 10, 8, 0)},
                      GuideDateCase{"20021010090000 -0530", Utc(2002, 10, 10, 14, 30)},
                      GuideDateCase{"20021010090000+01:00", Utc(2002, 10, 10, 8, 0)},
                      GuideDateCase{"20021010090000", Utc(2002, 10, 10, 9, 0)},
                      GuideDateCase{"200006031633", Utc(2000, 6, 3, 16, 33)},
                      GuideDateCase{"200007281733 BST", Utc(2000, 7, 28, 16, 33)},
                      GuideDateCase{"20010829000500 bst", Utc(2001, 8, 28, 23, 5)},
                      GuideDateCase{"20240101120000 UTC", Utc(2024, 1, 1, 12, 0)},
                      GuideDateCase{"20240101120000 Z", Utc(2024, 1, 1, 12, 0)},
                      GuideDateCase{"20240101", Utc(2024, 1, 1, 0, 0)},
                      GuideDateCase{"  20240101120000  ", Utc(2024, 1, 1, 12, 0)},
                      GuideDateCase{"20240101120000 XYZ", std::nullopt},
                      GuideDateCase{"20240101120000 +2500", std::nullopt},
                      GuideDateCase{"2024010112000", std::nullopt},
                      GuideDateCase{"2024-01-01 12:00", std::nullopt},
                      GuideDateCase{"20240231120000", std::nullopt},
                      GuideDateCase{"20241301120000", std::nullopt},
                      GuideDateCase{"20240101250000", std::nullopt},
                      GuideDateCase{"00010101000000 +0100", std::nullopt},
                      GuideDateCase{"", std::nullopt}));

TEST(GuideDateTest, AbsentTextGivesNothing)
{
    EXPECT_EQ(ParseGuideDate(std::optional<std::string>()), std::nullopt);
}

} // namespace
} // namespace tavlo::ingest
