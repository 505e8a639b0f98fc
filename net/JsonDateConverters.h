#pragma once

#include "platform/base/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace tavlo::net {

// Carries a date-time over the wire as Unix seconds in a JSON string ("1577836800").
class UnixSecondsJsonConverter {
public:
    static nlohmann::json Write(base::DateTime value);
    // A number or numeric text gives those seconds (kind unspecified); other text and other
    // values give 1970-01-01 00:00; JSON null gives UnixTime::Epoch (kind UTC). Throws
    // std::out_of_range for seconds outside the years 1 to 9999.
    static base::DateTime Read(const nlohmann::json& value);
};

// Carries a date-time as ISO 8601 text ("2026-12-16T20:00:00", "Z" on UTC values).
class DateTextJsonConverter {
public:
    static nlohmann::json Write(base::DateTime value);
    // Text that does not parse gives 0001-01-01 00:00; anything but text throws
    // std::invalid_argument naming the JSON type.
    static base::DateTime Read(const nlohmann::json& value);

    static std::string FormatDate(base::DateTime value);
    // A zone ("Z" or an offset) gives a UTC value; none gives an unspecified one.
    static base::DateTime TryParseDate(std::string_view text);
};

} // namespace tavlo::net
