/*
 * Parses hex colour text, blends colours for animation and packs a colour into a premultiplied
 * pixel word. Components stay straight doubles until packing, which is where out-of-range values
 * are clamped.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tavlo::ui {

namespace {
int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}
} // namespace

Color Color::fromHex(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    int v[8] = {};
    for (std::size_t i = 0; i < digits.size() && i < 8; ++i) {
        v[i] = HexDigit(digits[i]);
        if (v[i] < 0)
            throw std::invalid_argument("Color: not a hex colour: \"" + std::string(text) + "\"");
    }
    // Short forms repeat each digit, and 17 * d equals 16 * d + d: "#0af" gives 0, 170, 255. Text
    // longer than eight digits passes the loop and is rejected by its length here.
    switch (digits.size()) {
    case 3:
        return rgba8(v[0] * 17, v[1] * 17, v[2] * 17);
    case 4:
        return rgba8(v[0] * 17, v[1] * 17, v[2] * 17, v[3] * 17);
    case 6:
        return rgba8(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    case 8:
        return rgba8(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5], v[6] * 16 + v[7]);
    default:
        throw std::invalid_argument("Color: not a hex colour: \"" + std::string(text) + "\"");
    }
}

// t is not clamped, so a spring overshoot can leave 0...1: from 0.2 to 0.8 at t = 1.5 gives 1.1.
Color Color::lerp(const Color& to, double t) const
{
    return {red + (to.red - red) * t, green + (to.green - green) * t, blue + (to.blue - blue) * t,
            alpha + (to.alpha - alpha) * t};
}

std::uint32_t Color::premultipliedArgb32() const
{
    auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    const double a = std::clamp(alpha, 0.0, 1.0);
    // Red 1 at alpha 0.5 packs as 0x80800000, as 127.5 rounds up to 128.
    return byte(a) << 24 | byte(red * a) << 16 | byte(green * a) << 8 | byte(blue * a);
}

} // namespace tavlo::ui
