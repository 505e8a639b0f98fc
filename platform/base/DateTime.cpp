/*
 * Converts between calendar fields, Unix times, ISO text and a single count of 100-nanosecond
 * ticks that starts at 0001-01-01. Calendar work splits the ticks into whole days and a time of
 * day, and two inverse helpers turn day numbers into dates and back. The kind tells how the ticks
 * are read: Local ticks hold local wall-clock time, so conversions to Unix time go through
 * ToUniversalTime first. An Unspecified time is treated there as UTC.
 */
#include "platform/base/DateTime.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <stdexcept>

namespace tavlo::base {

namespace {

// Shifts between days counted from 0001-01-01, as the ticks do, and days counted from 1970-01-01,
// as the two helpers below do.
constexpr std::int64_t kDaysTo1970 = DateTime::kUnixEpochTicks / TimeSpan::kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count as the end of the previous year, which puts the leap day last.
    // 2024-02-29 becomes year 2023 with doy 365; era 5 and yoe 23 give doe 8765, and 730485 + 8765
    // - 719468 = 19782 days.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to keep yoe within 0 to
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil, working through the same 400-year eras of 146097 days and years
// that begin in March.
constexpr Civil CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999 and gives year 399; a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 9 is December, and 10 and 11 are January and February of the
    // next calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `m` must be 1 to 12, as it indexes the table.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds down where plain division rounds toward zero: FloorDiv(-1, 10) is -1, not 0. This
    // keeps times before the epoch in the right second or day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : kind_(kind)
{
    // The month is tested before DaysInMonth uses it as an index, so the order of these conditions
    // matters. A leap second, 60, is refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        throw std::out_of_range(fmt::format("invalid date-time {:04}-{:02}-{:02} {:02}:{:02}:{:02}",
                                            year, month, day, hour, minute, second));
    const auto days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    ticks_ = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
             minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond;
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point point)
{
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            point.time_since_epoch())
            .count();
    return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds)
{
    return DateTime(kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(double seconds)
{
    // Rounds to the nearest tick, because most decimal fractions are inexact in binary and
    // truncation could lose a tick.
    return DateTime(kUnixEpochTicks + static_cast<std::int64_t>(
                                          std::llround(seconds * TimeSpan::kTicksPerSecond)),
                    DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds)
{
    return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::kTicksPerMillisecond,
                    DateTimeKind::Utc);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const
{
    const auto sinceEpoch = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(
        ToUniversalTime().ticks_ - kUnixEpochTicks);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

std::int64_t DateTime::ToUnixSeconds() const
{
    // Half a second before 1970 is -5,000,000 ticks and gives -1, the second that contains it.
    return FloorDiv(ToUniversalTime().ticks_ - kUnixEpochTicks, TimeSpan::kTicksPerSecond);
}

double DateTime::ToUnixSecondsFractional() const
{
    // Present-day tick counts exceed 2^53, so a double cannot hold each of them exactly; the last
    // ticks may be lost.
    return double(ToUniversalTime().ticks_ - kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
}

std::int64_t DateTime::ToUnixMilliseconds() const
{
    return FloorDiv(ToUniversalTime().ticks_ - kUnixEpochTicks, TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::ToLocalTime() const
{
    if (kind_ == DateTimeKind::Local)
        return *this;
    const std::int64_t sinceEpoch = ticks_ - kUnixEpochTicks;
    const std::time_t seconds = FloorDiv(sinceEpoch, TimeSpan::kTicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::int64_t offsetSeconds = local.tm_gmtoff;
    // Adds the zone's offset for that instant, daylight saving included, so the ticks read as
    // wall-clock time: 12:00 UTC at two hours east becomes 14:00 Local.
    return DateTime(ticks_ + offsetSeconds * TimeSpan::kTicksPerSecond, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const
{
    if (kind_ != DateTimeKind::Local)
        return DateTime(ticks_, DateTimeKind::Utc);
    // Splits the wall-clock ticks into the calendar fields that mktime needs to apply the local
    // zone's rules.
    const std::int64_t days = FloorDiv(ticks_, TimeSpan::kTicksPerDay);
    const std::int64_t inDay = ticks_ - days * TimeSpan::kTicksPerDay;
    const auto civil = CivilFromDays(days - kDaysTo1970);
    std::tm local{};
    local.tm_year = static_cast<int>(civil.year - 1900);
    local.tm_mon = static_cast<int>(civil.month) - 1;
    local.tm_mday = static_cast<int>(civil.day);
    local.tm_hour = static_cast<int>(inDay / TimeSpan::kTicksPerHour);
    local.tm_min = static_cast<int>(inDay / TimeSpan::kTicksPerMinute % 60);
    local.tm_sec = static_cast<int>(inDay / TimeSpan::kTicksPerSecond % 60);
    // Lets mktime decide whether daylight saving applies; 0 would claim standard time and put
    // summer times an hour off.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    // mktime works in whole seconds, so the part below a second is carried around it and added
    // back.
    const std::int64_t fraction = inDay % TimeSpan::kTicksPerSecond;
    return DateTime(kUnixEpochTicks + std::int64_t(seconds) * TimeSpan::kTicksPerSecond + fraction,
                    DateTimeKind::Utc);
}

DateTime DateTime::Date() const
{
    return DateTime(FloorDiv(ticks_, TimeSpan::kTicksPerDay) * TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::LocalMidnightUtc() const
{
    // The day must be cut in local time. At two hours east, 23:30 UTC is 01:30 on the next local
    // day, whose midnight is 22:00 UTC.
    return ToLocalTime().Date().ToUniversalTime();
}

int DateTime::Year() const
{
    return static_cast<int>(
        CivilFromDays(FloorDiv(ticks_, TimeSpan::kTicksPerDay) - kDaysTo1970).year);
}
int DateTime::Month() const
{
    return static_cast<int>(
        CivilFromDays(FloorDiv(ticks_, TimeSpan::kTicksPerDay) - kDaysTo1970).month);
}
int DateTime::Day() const
{
    return static_cast<int>(
        CivilFromDays(FloorDiv(ticks_, TimeSpan::kTicksPerDay) - kDaysTo1970).day);
}
int DateTime::Hour() const
{
    return static_cast<int>(TimeOfDay().Ticks() / TimeSpan::kTicksPerHour);
}
int DateTime::Minute() const
{
    return static_cast<int>(TimeOfDay().Ticks() / TimeSpan::kTicksPerMinute % 60);
}
int DateTime::Second() const
{
    return static_cast<int>(TimeOfDay().Ticks() / TimeSpan::kTicksPerSecond % 60);
}
int DateTime::Millisecond() const
{
    return static_cast<int>(TimeOfDay().Ticks() / TimeSpan::kTicksPerMillisecond % 1000);
}
// Sunday is 0 and Saturday 6.
int DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<int>((FloorDiv(ticks_, TimeSpan::kTicksPerDay) + 1) % 7);
}

// Only UTC gets a suffix. Local and Unspecified times are written alike, so ParseIso reads both
// back as Unspecified.
std::string DateTime::ToIsoString() const
{
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", Year(), Month(), Day(),
                                   Hour(), Minute(), Second());
    const auto fraction = ticks_ % TimeSpan::kTicksPerSecond;
    // Seven digits hold one tick exactly, and the zero padding keeps their place: 500 ticks are
    // written as .0000500.
    if (fraction != 0)
        text += fmt::format(".{:07}", fraction);
    if (kind_ == DateTimeKind::Utc)
        text += 'Z';
    return text;
}

// Reads a date and time with an optional fraction and zone, and answers nullopt for text that does
// not fit. Text with `Z` or an offset comes back as UTC, text without a zone as Unspecified.
std::optional<DateTime> DateTime::ParseIso(std::string_view text)
{
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        if (at + length > text.size())
            return std::nullopt;
        int value = 0;
        const auto* first = text.data() + at;
        const auto result = std::from_chars(first, first + length, value);
        // Requires the number to fill its whole field, so "1:" in a two-character field fails
        // instead of reading as 1.
        if (result.ec != std::errc{} || result.ptr != first + length)
            return std::nullopt;
        return value;
    };
    // The length is tested first, which keeps the fixed positions after it within the text.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' ||
        (text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2),
               mi = number(14, 2), s = number(17, 2);
    if (!y || !mo || !d || !h || !mi || !s)
        return std::nullopt;
    std::optional<DateTime> value;
    // The constructor does the range checks, so a well-formed but impossible date such as
    // 2023-02-29 also ends as nullopt.
    try {
        value = DateTime(*y, *mo, *d, *h, *mi, *s, DateTimeKind::Unspecified);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        std::size_t digits = 0;
        std::int64_t fraction = 0;
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            // Digits beyond the seventh are finer than a tick; they are skipped, not rounded.
            if (digits < 7) {
                fraction = fraction * 10 + (text[at] - '0');
                ++digits;
            }
            ++at;
        }
        // Scales a short fraction to ticks: .25 is read as 25 and grows to 2,500,000, a quarter of
        // a second.
        while (digits < 7) {
            fraction *= 10;
            ++digits;
        }
        value = *value + TimeSpan(fraction);
    }
    if (at == text.size())
        return value;
    if (text[at] == 'Z' && at + 1 == text.size())
        return value->WithKind(DateTimeKind::Utc);
    // Six characters mean the form +02:00 and five mean +0200; the minutes start one place later
    // when there is a colon.
    if ((text[at] == '+' || text[at] == '-') && (text.size() == at + 6 || text.size() == at + 5)) {
        const bool colon = text.size() == at + 6;
        const auto oh = number(at + 1, 2), om = number(at + (colon ? 4 : 3), 2);
        if (!oh || !om || (colon && text[at + 3] != ':'))
            return std::nullopt;
        const auto offset = TimeSpan::FromMinutes(*oh * 60 + *om);
        // A plus offset means local time is ahead of UTC, so it is subtracted: 12:00+02:00 is
        // 10:00 UTC.
        const auto utc = text[at] == '+' ? *value - offset : *value + offset;
        return utc.WithKind(DateTimeKind::Utc);
    }
    return std::nullopt;
}

} // namespace tavlo::base
