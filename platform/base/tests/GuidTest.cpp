/*
 * Checks the text form, the order, the parsing and the uniqueness of Guid values.
 */
#include "platform/base/Guid.h"

#include <gtest/gtest.h>

#include <set>

namespace tavlo::base {
namespace {

TEST(GuidTest, NewGuidIsVersionFourInLowercaseText)
{
    const auto guid = Guid::NewGuid();
    const auto text = guid.ToString();
    ASSERT_EQ(text.size(), 36u);
    // In the 8-4-4-4-12 layout, index 14 is the version digit. Index 19 holds the variant, whose
    // two top bits are 10, which leaves 8, 9, a or b.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
    for (char c : text)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-') << text;
    EXPECT_EQ(Guid::Parse(text), guid);
}

TEST(GuidTest, SequentialGuidsSortByCreation)
{
    std::vector<Guid> guids;
    for (int i = 0; i < 3; ++i) {
        guids.push_back(Guid::NewSequential());
        // The high bits are milliseconds: make sure each lands in a later one.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    // Comparing text works because lowercase hex digits at fixed positions sort in the same order
    // as their values.
    EXPECT_LT(guids[0].ToString(), guids[1].ToString());
    EXPECT_LT(guids[1].ToString(), guids[2].ToString());
    EXPECT_EQ(guids[0].ToString()[14], '7');
}

TEST(GuidTest, ParseAcceptsBracesAndUpperCaseAndRefusesJunk)
{
    const auto guid = Guid::Parse("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    EXPECT_EQ(guid.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    // Besides empty and short text, these cover a wrong separator, a bad digit at either end and a
    // dash moved by one place. The last ends in a two-byte character that brings it to the right
    // length of 36 bytes.
    for (const char* bad :
         {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b_d9cb-469f-a165-70867728950e",
          "zf8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950g",
          "0f8fad5bd-9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-7086772895\xc3\xa9"}) {
        EXPECT_FALSE(Guid::TryParse(bad).has_value()) << bad;
    }
    try {
        Guid::Parse("nope");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("nope"), std::string::npos);
    }
}

TEST(GuidTest, ManyRandomGuidsAreDistinct)
{
    std::set<Guid> seen;
    for (int i = 0; i < 10000; ++i)
        seen.insert(Guid::NewGuid());
    // A set drops equal values, so a single repeat would make it smaller.
    EXPECT_EQ(seen.size(), 10000u);
    EXPECT_TRUE(Guid().IsEmpty());
}

} // namespace
} // namespace tavlo::base
