#pragma once

#include "platform/ui/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavlo::shell {

// A palette colour: alpha, red, green and blue of 8 bits each, and the name of a known colour
// when it is one. Screens turn it into the toolkit's colour where they use it.
struct PaletteColor {
    std::uint8_t alpha = 255;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::optional<std::string> name;

    // "#rrggbb" or "#aarrggbb"; throws std::invalid_argument naming any other text.
    static PaletteColor FromHex(std::string_view text);
    static PaletteColor Named(std::string name, std::uint8_t red, std::uint8_t green,
                              std::uint8_t blue);

    PaletteColor WithAlpha(std::uint8_t value) const;
    ui::Color ToColor() const;
    bool operator==(const PaletteColor&) const = default;
};

} // namespace tavlo::shell
