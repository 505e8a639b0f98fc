/*
 * Formats an optional time by walking a pattern from left to right, replacing known tokens with
 * zero-padded numbers and copying everything else. The value is brought to local time first, so
 * the fields read afterwards are those of the user's clock.
 */
#include "ui/kit/converters/OptionalTimeTextConverter.h"

#include <cstdio>
#include <utility>

namespace tavlo::kit {
namespace {

std::string Padded(int value, int width)
{
    char buffer[16];
    // Pads with zeros up to the width but never cuts: 7 at width 2 gives "07", and 123 stays
    // "123".
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

} // namespace

OptionalTimeTextConverter::OptionalTimeTextConverter(std::string pattern)
    : pattern_(std::move(pattern))
{}

std::optional<std::string>
OptionalTimeTextConverter::ConvertTime(const std::optional<base::DateTime>& time) const
{
    if (!time)
        return std::nullopt;
    // Unspecified times are taken as stored, that is UTC, like every other time of the data.
    const auto local = (time->Kind() == base::DateTimeKind::Local)
                           ? *time
                           : time->WithKind(base::DateTimeKind::Utc).ToLocalTime();
    std::string text;
    for (std::size_t i = 0; i < pattern_.size();) {
        const auto starts = [&](const char* token) {
            // Near the end of the pattern compare sees only the characters left, so a cut-off
            // token does not match.
            return pattern_.compare(i, std::char_traits<char>::length(token), token) == 0;
        };
        // Matching is case-sensitive, which keeps MM (month) apart from mm (minute). For 20:15,
        // "HH:mm" yields "20", then ":", then "15".
        if (starts("yyyy")) {
            text += Padded(local.Year(), 4);
            i += 4;
        } else if (starts("MM")) {
            text += Padded(local.Month(), 2);
            i += 2;
        } else if (starts("dd")) {
            text += Padded(local.Day(), 2);
            i += 2;
        } else if (starts("HH")) {
            text += Padded(local.Hour(), 2);
            i += 2;
        } else if (starts("mm")) {
            text += Padded(local.Minute(), 2);
            i += 2;
        } else if (starts("ss")) {
            text += Padded(local.Second(), 2);
            i += 2;
        } else {
            // A lone letter such as a single "H" also lands here and is copied as it stands.
            text += pattern_[i++];
        }
    }
    return text;
}

std::optional<std::string>
OptionalTimeTextConverter::Convert(const std::optional<base::DateTime>& time, const std::any&,
                                   const std::string&) const
{
    // The parameter and the culture have no effect on the text.
    return ConvertTime(time);
}

} // namespace tavlo::kit
