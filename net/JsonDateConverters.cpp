/*
 * Converts date-times to and from two JSON forms, Unix seconds held in a string and ISO text. The
 * two readers treat bad input differently: the seconds reader falls back to a default for values
 * it cannot use, while the text reader throws on anything that is not a string.
 */
#include "net/JsonDateConverters.h"

#include "net/UnixTime.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

namespace tavlo::net {

using base::DateTime;

nlohmann::json UnixSecondsJsonConverter::Write(DateTime value)
{
    return std::to_string(UnixTime::ToUnixSeconds(value));
}

DateTime UnixSecondsJsonConverter::Read(const nlohmann::json& value)
{
    if (value.is_null())
        return UnixTime::Epoch;
    // Stays zero for what the branches below do not accept, such as 1.5, true or "abc".
    std::int64_t seconds = 0;
    if (value.is_number_integer()) {
        seconds = value.get<std::int64_t>();
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t parsed = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // Both tests are needed: "12abc" parses as 12 without an error but stops before the end,
        // so it counts as zero.
        if (result.ec == std::errc() && result.ptr == text.data() + text.size())
            seconds = parsed;
    }
    return UnixTime::FromUnixSeconds(seconds);
}

nlohmann::json DateTextJsonConverter::Write(DateTime value)
{
    return FormatDate(value);
}

DateTime DateTextJsonConverter::Read(const nlohmann::json& value)
{
    if (value.is_string())
        return TryParseDate(value.get_ref<const std::string&>());
    throw std::invalid_argument(std::string("a date must be text, not JSON ") +
                                (value.is_null() ? "" : value.type_name()));
}

std::string DateTextJsonConverter::FormatDate(DateTime value)
{
    return value.ToIsoString();
}

DateTime DateTextJsonConverter::TryParseDate(std::string_view text)
{
    // An empty optional means the text did not parse.
    const auto parsed = DateTime::ParseIso(text);
    return parsed ? *parsed : DateTime::MinValue();
}

} // namespace tavlo::net
