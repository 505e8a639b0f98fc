/*
 * Represents a span as one signed 64-bit tick count. Values in any unit are converted to ticks on
 * the way in and divided back on the way out, so arithmetic and comparison work on plain integers.
 * The range is roughly 29,000 years in either direction, and sums are not checked for overflow.
 */
#pragma once

#include <chrono>
#include <cstdint>

namespace tavlo::base {

// A duration in ticks of 100 ns, the unit every stored time and span uses.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // A chrono duration finer than a tick is cut toward zero: 250 ns becomes 2 ticks.
    template <typename Rep, typename Period>
    constexpr TimeSpan(std::chrono::duration<Rep, Period> duration) // NOLINT: implicit by design
        : ticks_(std::chrono::duration_cast<
                     std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(duration)
                     .count())
    {}

    static constexpr TimeSpan FromDays(double days) { return FromUnits(days, kTicksPerDay); }
    static constexpr TimeSpan FromHours(double hours) { return FromUnits(hours, kTicksPerHour); }
    static constexpr TimeSpan FromMinutes(double m) { return FromUnits(m, kTicksPerMinute); }
    static constexpr TimeSpan FromSeconds(double s) { return FromUnits(s, kTicksPerSecond); }
    static constexpr TimeSpan FromMilliseconds(double ms)
    {
        return FromUnits(ms, kTicksPerMillisecond);
    }

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr double TotalDays() const { return double(ticks_) / kTicksPerDay; }
    constexpr double TotalHours() const { return double(ticks_) / kTicksPerHour; }
    constexpr double TotalMinutes() const { return double(ticks_) / kTicksPerMinute; }
    constexpr double TotalSeconds() const { return double(ticks_) / kTicksPerSecond; }
    constexpr double TotalMilliseconds() const { return double(ticks_) / kTicksPerMillisecond; }
    std::chrono::milliseconds ToMilliseconds() const
    {
        // Integer division drops the part below a millisecond, toward zero: 19,999 ticks give 1
        // ms, while TotalMilliseconds gives 1.9999.
        return std::chrono::milliseconds(ticks_ / kTicksPerMillisecond);
    }

    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static constexpr TimeSpan FromUnits(double value, std::int64_t ticksPerUnit)
    {
        // The cast truncates toward zero, so half a tick is added away from zero first to round to
        // the nearest: 2.6 becomes 3.1 and then 3, and -2.6 becomes -3.1 and then -3. The product
        // must fit in 64 bits.
        const double ticks = value * double(ticksPerUnit);
        return TimeSpan(static_cast<std::int64_t>(ticks < 0 ? ticks - 0.5 : ticks + 0.5));
    }

    std::int64_t ticks_ = 0;
};

} // namespace tavlo::base
