#pragma once

#include "platform/base/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavlo::app {

// A short date text shaped after the culture's own long date pattern: the year is dropped and
// month names are abbreviated ("Thursday, Dec 17" in English, "Donnerstag, 17. Dez" in German).
// Cultures are "language[-Region]"; one the table does not know falls back to its parent and on
// to the neutral pattern. The value is formatted as given (pass local time for display).
class DateFormatExtensions {
public:
    // In the user's culture from the environment.
    static std::string FormatShortPattern(base::DateTime value);
    // In `culture`; absent means the user's culture from the environment.
    static std::string FormatShortPattern(base::DateTime value,
                                          const std::optional<std::string>& culture);

    // The steps behind FormatShortPattern, for a given source pattern: drop "yyyy", shorten
    // "MMMM" to "MMM", trim spaces and commas; an empty result formats to the empty text and a
    // one-letter result is read as a custom pattern ("%d"), not as a standard format letter.
    static std::string DeriveShortPattern(std::string_view longPattern);
    static std::string FormatDerived(base::DateTime value, std::string_view longPattern,
                                     const std::optional<std::string>& culture);

    // Custom pattern letters: d dd ddd dddd, M MM MMM MMMM, yy yyyy, h hh H HH, m mm, s ss, tt;
    // '%' before a single letter, '\' escapes, quoted text is copied.
    static std::string Format(base::DateTime value, std::string_view pattern,
                              const std::optional<std::string>& culture);

    // The culture's long date pattern that the short one is derived from.
    static std::string LongDatePattern(const std::optional<std::string>& culture);
};

} // namespace tavlo::app
