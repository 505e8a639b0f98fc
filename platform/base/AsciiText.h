#pragma once

#include <string>
#include <string_view>

namespace tavlo::base {

// Text helpers for the ASCII parts of protocols, file formats and stored keys. They compare and
// fold only the letters A-Z; other bytes (UTF-8 sequences included) are left as they are.

char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view text);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);
// Where `needle` first occurs in `text`, ignoring case; npos when nowhere (0 for an empty needle).
std::size_t FindIgnoringAsciiCase(std::string_view text, std::string_view needle);

// Orders like std::less on the lower-cased texts, for maps keyed by names that ignore case.
struct LessIgnoringAsciiCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

bool IsAsciiSpace(char c);
// White space (space, tab, line feed, carriage return, vertical tab, form feed) removed at both
// ends.
std::string_view TrimAsciiSpace(std::string_view text);

} // namespace tavlo::base
