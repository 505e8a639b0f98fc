#pragma once

#include "platform/base/TimeSpan.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::base {

enum class DateTimeKind { Unspecified, Utc, Local };

// A point in time as ticks of 100 ns since 0001-01-01 00:00 of its kind's calendar, as the stored
// data keeps it. Store and pass UTC; convert to local time only for display and for "today"
// windows. Local conversions use the process's time zone (TZ).
class DateTime {
public:
    // Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    // A calendar date and time of the given kind; throws std::out_of_range on an invalid date.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(0, DateTimeKind::Unspecified); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks, DateTimeKind::Unspecified); }

    static DateTime FromTimePoint(std::chrono::system_clock::time_point point);
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixSeconds(double seconds);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }

    // Meaningful for UTC values (and unspecified ones taken as UTC).
    std::chrono::system_clock::time_point ToTimePoint() const;
    std::int64_t ToUnixSeconds() const;
    double ToUnixSecondsFractional() const;
    std::int64_t ToUnixMilliseconds() const;

    // Local <-> UTC through the time zone; an unspecified value is taken as the other kind.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // Midnight at the start of this value's calendar day, same kind.
    DateTime Date() const;
    // UTC instant of local midnight at the start of the local day that holds this instant.
    DateTime LocalMidnightUtc() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 = Sunday.
    int DayOfWeek() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    DateTime operator+(TimeSpan span) const { return DateTime(ticks_ + span.Ticks(), kind_); }
    DateTime operator-(TimeSpan span) const { return DateTime(ticks_ - span.Ticks(), kind_); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }

    // Compares instants by ticks, like the stored values do; the kind does not take part.
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // "YYYY-MM-DDTHH:MM:SS[.fffffff][Z]" ("Z" on UTC values).
    std::string ToIsoString() const;
    // Reads the form above, and an offset ("+02:00"); an offset or "Z" gives UTC.
    static std::optional<DateTime> ParseIso(std::string_view text);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace tavlo::base
