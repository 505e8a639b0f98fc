/*
 * Turns a guide's time text into a UTC instant in three steps: count the leading digits, cut
 * fixed-width fields out of them, and read whatever follows as a zone offset to subtract. Digits
 * does the cutting and ZoneMinutes finds the offset. Text that fails a step ends as an empty
 * result, not an exception.
 */
#include "core/ingest/GuideDate.h"

#include "core/ingest/detail/Text.h"
#include "platform/base/AsciiText.h"

#include <array>
#include <string>

namespace tavlo::ingest {

namespace {

struct Zone {
    std::string_view name;
    int minutes;
};

// Minutes ahead of UTC, so zones west of Greenwich are negative.
constexpr std::array<Zone, 22> kZones = {{
    {"UTC", 0},    {"GMT", 0},    {"UT", 0},     {"Z", 0},      {"WET", 0},    {"WEST", 60},
    {"BST", 60},   {"CET", 60},   {"CEST", 120}, {"MET", 60},   {"MEST", 120}, {"EET", 120},
    {"EEST", 180}, {"MSK", 180},  {"EST", -300}, {"EDT", -240}, {"CST", -360}, {"CDT", -300},
    {"MST", -420}, {"MDT", -360}, {"PST", -480}, {"PDT", -420},
}};

bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    if (from + count > text.size())
        return false;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<int> ZoneMinutes(std::string_view zone)
{
    if (zone.empty())
        return 0;
    if (zone[0] == '+' || zone[0] == '-') {
        int hours = 0;
        int minutes = 0;
        // The conditions themselves fill hours and minutes, so the matching branches stay empty.
        if (zone.size() == 5 && Digits(zone, 1, 2, hours) && Digits(zone, 3, 2, minutes)) {
        } else if (zone.size() == 6 && zone[3] == ':' && Digits(zone, 1, 2, hours) &&
                   Digits(zone, 4, 2, minutes)) {
        } else {
            return std::nullopt;
        }
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        // "-0330" gives 3 * 60 + 30 = 210, answered as -210.
        const int total = hours * 60 + minutes;
        return zone[0] == '-' ? -total : total;
    }
    for (const auto& known : kZones)
        if (base::EqualsIgnoringAsciiCase(zone, known.name))
            return known.minutes;
    return std::nullopt;
}

} // namespace

std::optional<base::DateTime> ParseGuideDate(std::string_view text)
{
    text = detail::Trim(text);
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    // Fields end on an even digit count, so "2024010112" has an hour while "202401011" is refused.
    if (digits < 8 || digits > 14 || digits % 2 != 0)
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The results can be ignored: the count above has shown that the positions read here hold
    // digits.
    Digits(text, 0, 4, year);
    Digits(text, 4, 2, month);
    Digits(text, 6, 2, day);
    if (digits >= 10)
        Digits(text, 8, 2, hour);
    if (digits >= 12)
        Digits(text, 10, 2, minute);
    if (digits >= 14)
        Digits(text, 12, 2, second);
    const auto offset = ZoneMinutes(detail::Trim(text.substr(digits)));
    if (!offset || year < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    try {
        const base::DateTime local(year, month, day, hour, minute, second, base::DateTimeKind::Utc);
        // "20240101003000 +0100" is half past midnight one hour ahead of UTC, so it becomes 23:30
        // on 31 December 2023.
        const auto utc = local - base::TimeSpan::FromMinutes(*offset);
        // At either end of the calendar the offset can push a valid local time out of range.
        if (utc.Ticks() < 0 || utc.Ticks() > base::DateTime::kMaxTicks)
            return std::nullopt;
        return utc;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::optional<base::DateTime> ParseGuideDate(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return ParseGuideDate(std::string_view(*text));
}

} // namespace tavlo::ingest
