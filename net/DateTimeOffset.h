#pragma once

#include "platform/base/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::net {

// A date and time as seen at an offset from UTC (in minutes), as the service's dates travel.
struct DateTimeOffset {
    base::DateTime Local; // the clock time at the offset, kind unspecified
    std::int16_t OffsetMinutes = 0;

    // UTC values get offset 0; local and unspecified ones the process zone's offset at that time.
    static DateTimeOffset FromDateTime(base::DateTime value);
    base::DateTime UtcDateTime() const;

    // "YYYY-MM-DDTHH:MM:SS+HH:MM".
    std::string ToString() const;
    static std::optional<DateTimeOffset> Parse(std::string_view text);

    bool operator==(const DateTimeOffset&) const = default;
};

} // namespace tavlo::net
