#include "platform/base/PercentEncoding.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavlo::base {
namespace {

TEST(PercentEncodingTest, EncodesAllButUnreservedAndTheKeptCharacters)
{
    const struct {
        std::string_view text;
        std::string_view alsoKept;
        std::string_view expected;
    } cases[] = {
        {"AZaz09-._~", "", "AZaz09-._~"},
        {"a b&c=d?e#f", "", "a%20b%26c%3Dd%3Fe%23f"},
        {"p@ss:w/rd+%", "", "p%40ss%3Aw%2Frd%2B%25"},
        {"\xC3\xA4", "", "%C3%A4"},
        {std::string_view("\0\x7F", 2), "", "%00%7F"},
        {"http://host:8080/a b", ":/@[]", "http://host:8080/a%20b"},
        {"[::1]?x", ":/@[]", "[::1]%3Fx"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncode(c.text, c.alsoKept), c.expected) << c.text;
}

TEST(PercentEncodingTest, DecodesEscapesOfEitherCase)
{
    const struct {
        std::string_view text;
        std::string_view expected;
    } cases[] = {
        {"a%20b", "a b"},
        {"%c3%A4", "\xC3\xA4"},
        {"a%2541.m3u", "a%41.m3u"},
        {"plus+stays", "plus+stays"},
        {"%00", std::string_view("\0", 1)},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentDecode(c.text), c.expected) << c.text;
        EXPECT_EQ(PercentDecode(c.text, BrokenEscape::KeepAsWritten), c.expected) << c.text;
    }
}

TEST(PercentEncodingTest, BrokenEscapesThrowOrStayAsWritten)
{
    const struct {
        std::string_view text;
        std::string_view kept;
    } cases[] = {
        {"%", "%"}, {"a%4", "a%4"}, {"%zz%41", "%zzA"}, {"100%", "100%"}, {"%%41", "%A"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(PercentDecode(c.text), std::invalid_argument) << c.text;
        EXPECT_EQ(PercentDecode(c.text, BrokenEscape::KeepAsWritten), c.kept) << c.text;
    }
}

TEST(PercentEncodingTest, DecodingUndoesEncoding)
{
    std::string every;
    for (int c = 0; c < 256; ++c)
        every += static_cast<char>(c);
    EXPECT_EQ(PercentDecode(PercentEncode(every)), every);
    EXPECT_EQ(PercentDecode(PercentEncode(every, ":/@[]")), every);
}

TEST(PercentEncodingTest, BrokenEscapeMessageHidesCredentials)
{
    try {
        PercentDecode("http://user:secret@host/%zz");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace tavlo::base
