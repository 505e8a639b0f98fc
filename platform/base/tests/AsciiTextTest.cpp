#include "platform/base/AsciiText.h"

#include <gtest/gtest.h>

namespace tavlo::base {
namespace {

TEST(AsciiTextTest, ComparesIgnoringOnlyAsciiLetterCase)
{
    const struct {
        std::string_view a;
        std::string_view b;
        bool equal;
        bool aStartsWithB;
    } cases[] = {
        {"Content-Type", "content-type", true, true},
        {"HTTP://host", "http://", false, true},
        {"", "", true, true},
        {"abc", "", false, true},
        {"ab", "abc", false, false},
        {"abc", "abd", false, false},
        // Only A-Z fold: '@' (0x40) and '`' (0x60) differ by the same bit as a letter pair.
        {"@", "`", false, false},
        {"[", "{", false, false},
        // Bytes of UTF-8 sequences are compared as they are.
        {"\xC3\x84rger", "\xC3\xA4rger", false, false},
        {"\xC3\x84", "\xC3\x84", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal);
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal);
        EXPECT_EQ(StartsWithIgnoringAsciiCase(c.a, c.b), c.aStartsWithB);
    }
}

TEST(AsciiTextTest, LowersOnlyAsciiLetters)
{
    EXPECT_EQ(ToLowerAscii("MiXeD-Case_09 @[`{"), "mixed-case_09 @[`{");
    EXPECT_EQ(ToLowerAscii("\xC3\x84"), "\xC3\x84");
    EXPECT_EQ(ToLowerAscii('Q'), 'q');
}

TEST(AsciiTextTest, TrimsAsciiWhiteSpaceAtBothEnds)
{
    const struct {
        std::string_view given;
        std::string_view expected;
    } cases[] = {
        {"  value  ", "value"},
        {"\t\r\n\v\fvalue\f\v\n\r\t", "value"},
        {"inner  space", "inner  space"},
        {"   ", ""},
        {"", ""},
        // The no-break space is not ASCII white space.
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimAsciiSpace(c.given), c.expected) << '"' << c.given << '"';
}

} // namespace
} // namespace tavlo::base
