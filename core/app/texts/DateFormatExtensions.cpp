/*
 * Writes dates as text from patterns made of letter runs, and derives a short date from a
 * culture's long one by dropping the year and shortening the month. A call to FormatShortPattern
 * fetches the long pattern, FormatDerived has DeriveShortPattern cut it down, and Format walks the
 * result and passes each run of a field letter to AppendField. Pattern and names both come from
 * the constant table through FindCulture, so the same culture has to be passed to both steps, or
 * the word order of one language would meet the names of another. For a Tuesday, 5 March, "en"
 * gives "Tuesday, Mar 5" and "de" gives "Dienstag, 5. Mär".
 */
#include "core/app/texts/DateFormatExtensions.h"

#include "platform/base/AsciiText.h"
#include "platform/mvvm/Culture.h"

#include <array>
#include <fmt/format.h>

namespace tavlo::app {

namespace {

// One row of the culture table. The views point at string literals, so a row owns nothing and
// stays valid for the whole run of the program.
struct CultureFormat {
    // The culture name that FindCulture compares with, ignoring ASCII case; empty for the neutral
    // row.
    std::string_view Name;
    // Written in the letters that Format understands. DeriveShortPattern looks for "yyyy" and
    // "MMMM" in it, so a year or month written with fewer letters would pass into the short form
    // unchanged.
    std::string_view LongDatePattern;
    // Indexed directly by DayOfWeek(), so Sunday must come first.
    std::array<std::string_view, 7> Days;
    // January is at index 0, while Month() counts from 1; AppendField subtracts one.
    std::array<std::string_view, 12> Months;
    // May be empty, as in the German row; a "t" field then adds nothing.
    std::string_view Am;
    std::string_view Pm;
};

// The neutral, "en" and "en-GB" rows share these names, so a change here shows in all three.
constexpr std::array<std::string_view, 7> kEnglishDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kEnglishMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kGermanDays{
    "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
constexpr std::array<std::string_view, 12> kGermanMonths{
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// The neutral row must stay first and keep its empty name, because FindCulture falls back on the
// front of the table. The order of the other rows does not matter, as their names differ and the
// match is on the whole name.
constexpr std::array kCultures{
    CultureFormat{"", "dddd, dd MMMM yyyy", kEnglishDays, kEnglishMonths, "AM", "PM"},
    CultureFormat{"en", "dddd, MMMM d, yyyy", kEnglishDays, kEnglishMonths, "AM", "PM"},
    CultureFormat{"en-GB", "dddd, d MMMM yyyy", kEnglishDays, kEnglishMonths, "am", "pm"},
    CultureFormat{"de", "dddd, d. MMMM yyyy", kGermanDays, kGermanMonths, "", ""},
};

// Finds the closest row by going from the asked culture to its parents: "en-GB" has a row of its
// own, while a name such as "en-US" has none and reaches "en" through its parent. A language
// without a row ends at the neutral one, so a caller gets a usable row for an unknown name too.
// The reference is to the constant table and can be kept.
const CultureFormat& FindCulture(const std::optional<std::string>& culture)
{
    // An unset culture means the user's, read from the environment anew on each call; nothing is
    // cached here.
    auto name = culture ? mvvm::culture::Normalize(*culture) : mvvm::culture::FromEnvironment();
    while (true) {
        for (const auto& format : kCultures) {
            if (base::EqualsIgnoringAsciiCase(name, format.Name))
                return format;
        }
        // Ends the search at the root. The neutral row matches an empty name in the loop above;
        // this return keeps the search finite even if the table had no such row. It also relies on
        // Parent reaching an empty name after finitely many steps.
        if (name.empty())
            return kCultures.front();
        name = mvvm::culture::Parent(name);
    }
}

// Replaces the occurrences of `piece` in place, from left to right. `piece` must not be empty: an
// empty one is found at every position and the loop would not end. The callers here pass
// four-letter literals.
void ReplaceAll(std::string& text, std::string_view piece, std::string_view replacement)
{
    // The search goes on behind the inserted text, so a replacement is not itself searched again.
    // With an empty replacement it goes on at the same position, where the rest of the text has
    // moved up.
    for (auto at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + replacement.size()))
        text.replace(at, piece.size(), replacement);
}

// Month names are shortened to their first three letters (a letter may take several bytes).
std::string Abbreviate(std::string_view name)
{
    // A byte offset, whereas `letters` counts characters; the two differ as soon as a letter takes
    // more than one byte. A name with fewer than three letters is returned whole.
    std::size_t end = 0;
    for (int letters = 0; letters < 3 && end < name.size(); ++letters) {
        ++end;
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, which this
        // mask tests. "März" thus gives "Mär" in four bytes; a cut after three bytes would give
        // "Mä", and other names could be split in the middle of a letter.
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
    }
    return std::string(name.substr(0, end));
}

// Appends one field, where `letter` selects the part of the date and `count`, the length of the
// run, its form. `count` is at least 1, as Format counts the letter it has just found.
void AppendField(std::string& out, char letter, std::size_t count, base::DateTime value,
                 const CultureFormat& culture)
{
    switch (letter) {
    case 'd':
        // For a Tuesday the 5th with English names, "d" gives "5", "dd" gives "05", "ddd" gives
        // "Tue" and four or more letters give "Tuesday". In the numeric form the run length is the
        // minimum width, filled with zeros, so a two-digit day is never cut.
        if (count >= 4)
            out += culture.Days[value.DayOfWeek()];
        else if (count == 3)
            out += Abbreviate(culture.Days[value.DayOfWeek()]);
        else
            out += fmt::format("{:0{}}", value.Day(), count);
        return;
    case 'M':
        // Follows the same steps as the day: for March "M" gives "3", "MM" gives "03", "MMM" gives
        // "Mar" and "MMMM" gives "March". DeriveShortPattern relies on the difference between
        // three and four letters.
        if (count >= 4)
            out += culture.Months[value.Month() - 1];
        else if (count == 3)
            out += Abbreviate(culture.Months[value.Month() - 1]);
        else
            out += fmt::format("{:0{}}", value.Month(), count);
        return;
    case 'y':
        // One or two letters give the year within its century: 2009 becomes "9" with "y" and "09"
        // with "yy". Longer runs give the full year with the run length as minimum width, so
        // "yyyy" gives "2009" and "yyyyy" gives "02009".
        if (count <= 2)
            out += fmt::format("{:0{}}", value.Year() % 100, count);
        else
            out += fmt::format("{:0{}}", value.Year(), count);
        return;
    case 'h': {
        // The twelve-hour clock has no zero: hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour = value.Hour() % 12 == 0 ? 12 : value.Hour() % 12;
        // The width is capped at two, so a longer run such as "hhh" gives the same text as "hh".
        // The fields for the 24-hour clock, minutes and seconds do likewise.
        out += fmt::format("{:0{}}", hour, std::min<std::size_t>(count, 2));
        return;
    }
    case 'H':
        out += fmt::format("{:0{}}", value.Hour(), std::min<std::size_t>(count, 2));
        return;
    case 'm':
        out += fmt::format("{:0{}}", value.Minute(), std::min<std::size_t>(count, 2));
        return;
    case 's':
        out += fmt::format("{:0{}}", value.Second(), std::min<std::size_t>(count, 2));
        return;
    case 't': {
        // Hours 0 to 11 take the first marker and 12 to 23 the second, so noon counts as PM.
        const auto marker = value.Hour() < 12 ? culture.Am : culture.Pm;
        // A single "t" gives the first character of the marker, "A" or "P" in the "en" row. For an
        // empty marker substr(0, 1) is valid and gives an empty text.
        out += count == 1 ? marker.substr(0, 1) : marker;
        return;
    }
    // Copies the run unchanged. The letters that Format treats as fields have their cases above,
    // so a new field letter needs both an entry in Format's list and a case here.
    default:
        out.append(count, letter);
    }
}

} // namespace

// Uses the user's culture: the unset value passes through to FindCulture, which then asks the
// environment.
std::string DateFormatExtensions::FormatShortPattern(base::DateTime value)
{
    return FormatShortPattern(value, std::nullopt);
}

std::string DateFormatExtensions::FormatShortPattern(base::DateTime value,
                                                     const std::optional<std::string>& culture)
{
    // The culture goes in twice, first to choose the order of the parts and then to choose the day
    // and month names.
    return FormatDerived(value, LongDatePattern(culture), culture);
}

// Works on the pattern's text alone, before a date is involved. "dddd, MMMM d, yyyy" becomes
// "dddd, MMM d" and "dddd, d. MMMM yyyy" becomes "dddd, d. MMM".
std::string DateFormatExtensions::DeriveShortPattern(std::string_view longPattern)
{
    std::string pattern(longPattern);
    // Removing the year leaves its separators behind, here "dddd, MMMM d, " with a comma and a
    // space at the end, so the trimming below has to come after this step.
    ReplaceAll(pattern, "yyyy", "");
    ReplaceAll(pattern, "MMMM", "MMM");
    // Spaces and commas are trimmed at both ends, since a pattern may have the year first or last;
    // those between the remaining parts stay. Other separators, such as full stops or hyphens, are
    // not trimmed.
    const auto first = pattern.find_first_not_of(" ,");
    // Nothing but separators is left, as for a long pattern of "yyyy" alone. Returning here also
    // keeps npos out of the length calculation below.
    if (first == std::string::npos)
        return {};
    const auto last = pattern.find_last_not_of(" ,");
    // Both positions are inclusive, hence the + 1: with first 0 and last 11, as for "dddd, MMMM d,
    // " after the month is shortened to three letters, the last would be 10 and 11 characters
    // remain.
    return pattern.substr(first, last - first + 1);
}

std::string DateFormatExtensions::FormatDerived(base::DateTime value, std::string_view longPattern,
                                                const std::optional<std::string>& culture)
{
    auto pattern = DeriveShortPattern(longPattern);
    // A long pattern that held only a year gives an empty text, not a date in some default form.
    if (pattern.empty())
        return {};
    // One character alone is a standard format; "%" marks it as a custom one. Built, not
    // inserted, which GCC 12 misreads as an overlapping copy.
    if (pattern.size() == 1)
        pattern = std::string{'%', pattern.front()};
    return Format(value, pattern, culture);
}

// Reads the pattern from left to right and handles, in this order, the "%" mark, escapes, quoted
// text, field letters and plain characters. Each branch moves `i` on by at least one, so the loop
// ends for every pattern, including malformed ones.
std::string DateFormatExtensions::Format(base::DateTime value, std::string_view pattern,
                                         const std::optional<std::string>& culture)
{
    // Looked up once, so that every name in the result comes from the same row.
    const auto& format = FindCulture(culture);
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // The mark that FormatDerived puts before a one-character pattern adds nothing to the
        // text: "%d" gives "5" on the 5th. A percent sign meant to be seen has to be escaped or
        // quoted.
        if (c == '%') {
            ++i;
            continue;
        }
        // The character after a backslash is copied as it is, so "\d" gives the letter d and not
        // the day. A backslash at the very end has nothing to escape and is copied itself by the
        // last step of the loop.
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        // Quoted text ends at the next quote of the same kind, so one kind may stand inside the
        // other, and a backslash in it is an ordinary character. In "d 'de' MMMM" the quotes are
        // at 2 and 5: the two characters between them are copied and reading goes on at 6.
        if (c == '\'' || c == '"') {
            const auto end = pattern.find(c, i + 1);
            // Without a closing quote the text runs to the end of the pattern; `stop` is then the
            // pattern's size, and the step to the next position must not add one for a quote that
            // isn't there.
            const auto stop = end == std::string_view::npos ? pattern.size() : end;
            out += pattern.substr(i + 1, stop - i - 1);
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        // The test is case-sensitive: "M" is the month and "m" the minute, "H" the 24-hour and "h"
        // the twelve-hour clock. Letters outside this list are copied as text.
        if (std::string_view("dMyhHmst").find(c) != std::string_view::npos) {
            std::size_t count = 1;
            // The whole run is taken as one field, since its length decides the form; handled
            // letter by letter, "dddd" would print the day number four times.
            while (i + count < pattern.size() && pattern[i + count] == c)
                ++count;
            AppendField(out, c, count, value, format);
            i += count;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Returns a copy, so the caller may change it freely without touching the table.
std::string DateFormatExtensions::LongDatePattern(const std::optional<std::string>& culture)
{
    return std::string(FindCulture(culture).LongDatePattern);
}

} // namespace tavlo::app
