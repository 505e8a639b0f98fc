#include "core/app/texts/DateFormatExtensions.h"

#include <gtest/gtest.h>

namespace tavlo::app {
namespace {

// Thursday, 17 December 2026, 15:04:05.
const base::DateTime kValue(2026, 12, 17, 15, 4, 5, base::DateTimeKind::Local);

TEST(DateFormatExtensionsTest, ShortPatternDropsTheYearAndShortensTheMonth)
{
    const struct {
        std::string Culture;
        std::string Expected;
    } cases[] = {
        {"en", "Thursday, Dec 17"},       {"en-US", "Thursday, Dec 17"},
        {"en-GB", "Thursday, 17 Dec"},    {"de", "Donnerstag, 17. Dez"},
        {"de-AT", "Donnerstag, 17. Dez"}, {"", "Thursday, 17 Dec"},
        {"fr", "Thursday, 17 Dec"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatExtensions::FormatShortPattern(kValue, c.Culture), c.Expected)
            << c.Culture;
}

TEST(DateFormatExtensionsTest, DerivedPatterns)
{
    const struct {
        std::string Long;
        std::string Short;
        std::string Formatted;
    } cases[] = {
        {"yyyy", "", ""},
        {", yyyy ,", "", ""},
        {"d yyyy", "d", "17"},
        {"M, yyyy", "M", "12"},
        {"dddd, MMMM d, yyyy", "dddd, MMM d", "Thursday, Dec 17"},
        {"HH:mm 'on' d MMMM", "HH:mm 'on' d MMM", "15:04 on 17 Dec"},
        {"h:mm tt", "h:mm tt", "3:04 PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFormatExtensions::DeriveShortPattern(c.Long), c.Short) << c.Long;
        EXPECT_EQ(DateFormatExtensions::FormatDerived(kValue, c.Long, std::string("en")),
                  c.Formatted)
            << c.Long;
    }
}

TEST(DateFormatExtensionsTest, CustomPatternLetters)
{
    const struct {
        std::string Pattern;
        std::string Expected;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2026-12-17 15:04:05"},
        {"yy/M/d h:m:s t", "26/12/17 3:4:5 P"},
        {"ddd MMM", "Thu Dec"},
        {"%d", "17"},
        {"\\d 'd' \"M\"", "d d M"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatExtensions::Format(kValue, c.Pattern, std::string("en")), c.Expected)
            << c.Pattern;
}

TEST(DateFormatExtensionsTest, MonthNamesShortenByLettersNotBytes)
{
    const base::DateTime march(2026, 3, 2, 8, 0, 0, base::DateTimeKind::Local);
    EXPECT_EQ(DateFormatExtensions::Format(march, "MMM", std::string("de")), "Mär");
}

} // namespace
} // namespace tavlo::app
