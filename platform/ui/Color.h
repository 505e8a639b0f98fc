#pragma once

#include <cstdint>
#include <string_view>

namespace tavlo::ui {

// Straight (not premultiplied) RGBA, each component 0...1.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 0;

    static constexpr Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static constexpr Color white(double w, double a = 1) { return {w, w, w, a}; }
    static constexpr Color rgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                 std::uint8_t a = 255)
    {
        return {r / 255.0, g / 255.0, b / 255.0, a / 255.0};
    }
    // "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument naming the text
    // otherwise.
    static Color fromHex(std::string_view text);

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color systemRed() { return rgba8(255, 59, 48); }
    static constexpr Color systemGreen() { return rgba8(52, 199, 89); }
    static constexpr Color systemBlue() { return rgba8(0, 122, 255); }
    static constexpr Color systemGray() { return rgba8(142, 142, 147); }
    static constexpr Color label() { return {0, 0, 0, 1}; }
    static constexpr Color secondaryLabel() { return rgba8(60, 60, 67, 153); }
    static constexpr Color systemBackground() { return {1, 1, 1, 1}; }

    Color withAlphaComponent(double a) const { return {red, green, blue, a}; }
    // Straight-alpha interpolation, used by colour animations.
    Color lerp(const Color& to, double t) const;
    // Premultiplied ARGB32 as Cairo stores it in memory as a native-endian word.
    std::uint32_t premultipliedArgb32() const;
    bool isClear() const { return alpha <= 0; }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace tavlo::ui
