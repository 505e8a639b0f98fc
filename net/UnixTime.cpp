/*
 * Converts by arithmetic on ticks around the epoch, with whole seconds going both ways and
 * milliseconds only out.
 */
#include "net/UnixTime.h"

#include <stdexcept>
#include <string>

namespace tavlo::net {

using base::DateTime;
using base::TimeSpan;

const DateTime UnixTime::Epoch(DateTime::kUnixEpochTicks, base::DateTimeKind::Utc);

DateTime UnixTime::FromUnixSeconds(std::int64_t seconds)
{
    // The limits are found by division and tested before the multiplication below, so that product
    // cannot overflow.
    constexpr std::int64_t kMinSeconds = -DateTime::kUnixEpochTicks / TimeSpan::kTicksPerSecond;
    constexpr std::int64_t kMaxSeconds =
        (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    if (seconds < kMinSeconds || seconds > kMaxSeconds)
        throw std::out_of_range("Unix seconds " + std::to_string(seconds) +
                                " are outside the years 1 to 9999");
    return DateTime(DateTime::kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond,
                    base::DateTimeKind::Unspecified);
}

std::int64_t UnixTime::ToUnixSeconds(DateTime value)
{
    // Integer division drops the fraction toward zero: 1.5 s before the epoch is -15,000,000 ticks
    // and gives -1, not -2.
    return (value.Ticks() - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
}

// Subtracts first and lets the cast cut the fraction, with the same rounding as ToUnixSeconds.
std::int64_t SecondsSinceEpoch(DateTime value)
{
    return static_cast<std::int64_t>((value - UnixTime::Epoch).TotalSeconds());
}

std::int64_t MillisecondsSinceEpoch(DateTime value)
{
    return static_cast<std::int64_t>((value - UnixTime::Epoch).TotalMilliseconds());
}

} // namespace tavlo::net
