#pragma once

#include "platform/base/DateTime.h"

#include <cstdint>

namespace tavlo::net {

// Conversions between date-times (ticks of 100 ns) and seconds since 1970-01-01 00:00 UTC.
class UnixTime {
public:
    // 1970-01-01 00:00:00, kind UTC.
    static const base::DateTime Epoch;

    // Kind unspecified. Throws std::out_of_range naming the seconds when the moment falls
    // outside the years 1 to 9999.
    static base::DateTime FromUnixSeconds(std::int64_t seconds);
    // Truncated toward zero; the value's kind is ignored.
    static std::int64_t ToUnixSeconds(base::DateTime value);
};

// Seconds and milliseconds since 1970-01-01 00:00, truncated toward zero; kinds ignored.
std::int64_t SecondsSinceEpoch(base::DateTime value);
std::int64_t MillisecondsSinceEpoch(base::DateTime value);

} // namespace tavlo::net
