#pragma once

#include <array>
#include <cstddef>

namespace tavlo::base {

namespace detail {

// Each character's digit value, -1 for a character that is no digit: one load per character
// where comparisons would branch three ways (stored keys are parsed on every row read).
inline constexpr auto kHexDigitValues = [] {
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[static_cast<std::size_t>(c)] =
            static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1);
    return values;
}();

} // namespace detail

// Value of one hexadecimal digit (either case), or -1 for any other character.
constexpr int HexDigitValue(char c)
{
    return detail::kHexDigitValues[static_cast<unsigned char>(c)];
}

} // namespace tavlo::base
