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

// White space (space, tab, line feed, carriage return, vertical tab, form feed) removed at both
// ends.
std::string_view TrimAsciiSpace(std::string_view text);

} // namespace tavlo::base
