#pragma once

#include <cstdint>

namespace tavlo::mvvm {

// A platform-neutral colour: red, green, blue and alpha from 0 to 1. The UI toolkit turns it
// into its own colour type.
struct Color {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
    double Alpha = 1;

    static constexpr Color FromRgb(double red, double green, double blue, double alpha = 1)
    {
        return Color{red, green, blue, alpha};
    }
    static constexpr Color FromRgba8(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                     std::uint8_t alpha = 255)
    {
        return Color{red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace tavlo::mvvm
