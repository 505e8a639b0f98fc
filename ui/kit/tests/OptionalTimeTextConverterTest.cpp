#include "ui/kit/converters/OptionalTimeTextConverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tavlo::kit {
namespace {

// Times are shown in local time; the tests fix the zone so the expected texts hold anywhere.
class OptionalTimeTextConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* zone = std::getenv("TZ"))
            savedZone_ = zone;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override
    {
        if (savedZone_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", savedZone_.c_str(), 1);
        tzset();
    }
    std::string savedZone_;
};

struct TimeCase {
    base::DateTime utc;
    const char* timeOfDay;
    const char* dateAndTime;
};

TEST_F(OptionalTimeTextConverterTest, FormatsEachTimeInLocalTime)
{
    using base::DateTime;
    using base::DateTimeKind;
    const TimeCase cases[] = {
        // Winter: one hour ahead of UTC.
        {DateTime(2026, 12, 17, 19, 15, 0, DateTimeKind::Utc), "20:15", "17.12.2026 20:15"},
        // Summer: two hours ahead.
        {DateTime(2026, 7, 1, 6, 5, 59, DateTimeKind::Utc), "08:05", "01.07.2026 08:05"},
        // Crossing midnight moves the date too.
        {DateTime(2026, 12, 31, 23, 30, 0, DateTimeKind::Utc), "00:30", "01.01.2027 00:30"},
        // Unspecified times are stored times, that is UTC.
        {DateTime(2026, 3, 2, 0, 0, 0, DateTimeKind::Unspecified), "01:00", "02.03.2026 01:00"},
        // A local time is shown as it is.
        {DateTime(2026, 3, 2, 9, 7, 0, DateTimeKind::Local), "09:07", "02.03.2026 09:07"},
    };
    const OptionalTimeTextConverterA timeOfDay;
    const OptionalTimeTextConverterB dateAndTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateAndTime);
        EXPECT_EQ(timeOfDay.ConvertTime(c.utc), c.timeOfDay);
        EXPECT_EQ(dateAndTime.ConvertTime(c.utc), c.dateAndTime);
    }
}

TEST_F(OptionalTimeTextConverterTest, NoTimeGivesNoText)
{
    EXPECT_EQ(OptionalTimeTextConverterA().ConvertTime(std::nullopt), std::nullopt);
    EXPECT_EQ(OptionalTimeTextConverterB().ConvertTime(std::nullopt), std::nullopt);
}

TEST_F(OptionalTimeTextConverterTest, BindingsReachTheConverterThroughTheTypeErasedCall)
{
    const OptionalTimeTextConverterA converter;
    const mvvm::IValueConverter& erased = converter;
    const auto text = erased.ConvertAny(
        std::any(base::DateTime(2026, 12, 17, 19, 15, 0, base::DateTimeKind::Utc)),
        typeid(std::optional<std::string>), {}, "");
    EXPECT_EQ(std::any_cast<std::optional<std::string>>(text), "20:15");
    const auto none = erased.ConvertAny(std::any(), typeid(std::optional<std::string>), {}, "");
    EXPECT_EQ(std::any_cast<std::optional<std::string>>(none), std::nullopt);
}

} // namespace
} // namespace tavlo::kit
