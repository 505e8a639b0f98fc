/*
 * Pairs a clock time with its distance from UTC in minutes, and converts such pairs to UTC and to
 * and from ISO text. The offset is local minus UTC throughout: FromDateTime computes it that way
 * and UtcDateTime subtracts it again. FromDateTime and Parse both store the clock with the kind
 * Unspecified.
 */
#include "net/DateTimeOffset.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

namespace tavlo::net {

using base::DateTime;
using base::DateTimeKind;
using base::TimeSpan;

DateTimeOffset DateTimeOffset::FromDateTime(DateTime value)
{
    if (value.Kind() == DateTimeKind::Utc)
        return {value.WithKind(DateTimeKind::Unspecified), 0};
    const auto local = value.WithKind(DateTimeKind::Local);
    const auto utc = local.ToUniversalTime();
    // A clock of 14:00 that is 12:00 in UTC gives 120; a zone behind UTC gives a negative number.
    const auto minutes =
        static_cast<std::int16_t>((local - utc).Ticks() / TimeSpan::kTicksPerMinute);
    return {value.WithKind(DateTimeKind::Unspecified), minutes};
}

DateTime DateTimeOffset::UtcDateTime() const
{
    return DateTime(Local.Ticks() - OffsetMinutes * TimeSpan::kTicksPerMinute, DateTimeKind::Utc);
}

std::string DateTimeOffset::ToString() const
{
    // The sign is written apart, so the parts come from the absolute value: -330 becomes 5 and 30,
    // shown as "-05:30".
    const int total = std::abs(int(OffsetMinutes));
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", Local.Year(),
                       Local.Month(), Local.Day(), Local.Hour(), Local.Minute(), Local.Second(),
                       OffsetMinutes < 0 ? '-' : '+', total / 60, total % 60);
}

std::optional<DateTimeOffset> DateTimeOffset::Parse(std::string_view text)
{
    // The clock part is everything before the zone; the zone is "Z" or "+HH:MM" / "-HH:MM".
    if (text.size() < 19)
        return std::nullopt;
    // Stays 0 when the text names no zone, which reads such a text as UTC.
    std::int16_t offset = 0;
    std::string_view clock = text;
    if (text.back() == 'Z' || text.back() == 'z') {
        clock = text.substr(0, text.size() - 1);
    } else if (text.size() >= 25 &&
               (text[text.size() - 6] == '+' || text[text.size() - 6] == '-') &&
               text[text.size() - 3] == ':') {
        const auto zone = text.substr(text.size() - 6);
        int hours = 0, minutes = 0;
        if (std::from_chars(zone.data() + 1, zone.data() + 3, hours).ec != std::errc() ||
            std::from_chars(zone.data() + 4, zone.data() + 6, minutes).ec != std::errc() ||
            hours > 14 || minutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" is -(5 * 60 + 30) = -330.
        offset = static_cast<std::int16_t>((hours * 60 + minutes) * (zone[0] == '-' ? -1 : 1));
        clock = text.substr(0, text.size() - 6);
    }
    const auto parsed = DateTime::ParseIso(clock);
    if (!parsed)
        return std::nullopt;
    return DateTimeOffset{parsed->WithKind(DateTimeKind::Unspecified), offset};
}

} // namespace tavlo::net
