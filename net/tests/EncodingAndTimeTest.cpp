#include "net/DateTimeOffset.h"
#include "net/EncodingHelpers.h"
#include "net/JsonDateConverters.h"
#include "net/UnixTime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavlo::net {
namespace {

using base::DateTime;
using base::DateTimeKind;

TEST(EncodingHelpersTest, Base64RoundTripsAndKnownValues)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"Grüße", "R3LDvMOfZQ=="}};
    for (const auto& [text, base64] : cases) {
        EXPECT_EQ(EncodingHelpers::ToBase64(text), base64);
        EXPECT_EQ(EncodingHelpers::FromBase64(base64), text);
    }
}

TEST(EncodingHelpersTest, BadBase64IsAFormatError)
{
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zg=="})
        EXPECT_THROW(EncodingHelpers::FromBase64(bad), FormatError) << bad;
}

TEST(EncodingHelpersTest, HexCases)
{
    EXPECT_EQ(EncodingHelpers::FromHex(""), "");
    EXPECT_EQ(EncodingHelpers::FromHex("414"), "A");
    EXPECT_EQ(EncodingHelpers::FromHex("4a4B"), "JK");
    EXPECT_EQ(EncodingHelpers::ToHex("A\n"), "410a");
    EXPECT_THROW(EncodingHelpers::FromHex("4g"), FormatError);
    for (const auto encoding : {TextEncoding::Utf8, TextEncoding::Latin1}) {
        const std::string text = "Café au lait";
        EXPECT_EQ(EncodingHelpers::FromHex(EncodingHelpers::ToHex(text, encoding), encoding), text);
    }
    EXPECT_EQ(EncodingHelpers::ToHex("é", TextEncoding::Latin1), "e9");
    EXPECT_EQ(EncodingHelpers::ToHex("é", TextEncoding::Utf8), "c3a9");
}

TEST(UnixTimeTest, Conversions)
{
    EXPECT_EQ(UnixTime::ToUnixSeconds(DateTime(1970, 1, 1, 0, 0, 1, DateTimeKind::Utc)), 1);
    // Truncation toward zero, not flooring.
    EXPECT_EQ(
        UnixTime::ToUnixSeconds(DateTime(1970, 1, 1, 0, 0, 0) - base::TimeSpan::FromSeconds(0.5)),
        0);
    EXPECT_EQ(UnixTime::ToUnixSeconds(DateTime(1970, 1, 1, 0, 0, 10, DateTimeKind::Local)), 10);
    const auto zero = UnixTime::FromUnixSeconds(0);
    EXPECT_EQ(zero.Ticks(), UnixTime::Epoch.Ticks());
    EXPECT_EQ(zero.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(UnixTime::Epoch.Kind(), DateTimeKind::Utc);
    const auto withMillis = DateTime(1970, 1, 1, 0, 0, 1) + base::TimeSpan::FromMilliseconds(250);
    EXPECT_EQ(MillisecondsSinceEpoch(withMillis), 1250);
    EXPECT_EQ(SecondsSinceEpoch(withMillis), 1);
    EXPECT_THROW(UnixTime::FromUnixSeconds(INT64_MAX), std::out_of_range);
    EXPECT_THROW(UnixTime::FromUnixSeconds(-62135596801), std::out_of_range);
    EXPECT_EQ(UnixTime::FromUnixSeconds(-62135596800).Ticks(), 0);
}

TEST(UnixSecondsJsonConverterTest, ReadsAndWrites)
{
    EXPECT_EQ(UnixSecondsJsonConverter::Write(DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc)),
              nlohmann::json("1577836800"));
    const auto null = UnixSecondsJsonConverter::Read(nullptr);
    EXPECT_EQ(null, UnixTime::Epoch);
    EXPECT_EQ(null.Kind(), DateTimeKind::Utc);
    const auto text = UnixSecondsJsonConverter::Read("abc");
    EXPECT_EQ(text, DateTime(1970, 1, 1));
    EXPECT_EQ(text.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(UnixSecondsJsonConverter::Read(86400), DateTime(1970, 1, 2));
    EXPECT_EQ(UnixSecondsJsonConverter::Read("86400"), DateTime(1970, 1, 2));
    EXPECT_EQ(UnixSecondsJsonConverter::Read(true), DateTime(1970, 1, 1));
    EXPECT_THROW(UnixSecondsJsonConverter::Read(INT64_MAX), std::out_of_range);
}

TEST(DateTextJsonConverterTest, ReadsAndWrites)
{
    const DateTime utc(2026, 12, 16, 20, 30, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateTextJsonConverter::Write(utc), nlohmann::json("2026-12-16T20:30:00Z"));
    const auto back = DateTextJsonConverter::Read(DateTextJsonConverter::Write(utc));
    EXPECT_EQ(back, utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTextJsonConverter::Read("not a date"), DateTime::MinValue());
    EXPECT_THROW(DateTextJsonConverter::Read(nullptr), std::invalid_argument);
    EXPECT_THROW(DateTextJsonConverter::Read(12), std::invalid_argument);
}

TEST(DateTimeOffsetTest, TextRoundTripAndUtc)
{
    const auto parsed = DateTimeOffset::Parse("2026-12-16T20:30:00+01:30");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->OffsetMinutes, 90);
    EXPECT_EQ(parsed->ToString(), "2026-12-16T20:30:00+01:30");
    EXPECT_EQ(parsed->UtcDateTime(), DateTime(2026, 12, 16, 19, 0, 0, DateTimeKind::Utc));
    const auto negative = DateTimeOffset::Parse("2026-01-01T00:00:00-05:00");
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->ToString(), "2026-01-01T00:00:00-05:00");
    EXPECT_EQ(DateTimeOffset::FromDateTime(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc))
                  .OffsetMinutes,
              0);
    EXPECT_FALSE(DateTimeOffset::Parse("yesterday"));
    EXPECT_FALSE(DateTimeOffset::Parse("2026-01-01T00:00:00+99:00"));
}

} // namespace
} // namespace tavlo::net
