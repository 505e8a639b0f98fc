/*
 * Reads colour texts into 8-bit channels and converts them to the toolkit's colour, with FromHex
 * checking the length before HexByte reads two characters at a time.
 */
#include "app/shell/style/PaletteColor.h"

#include <charconv>
#include <stdexcept>

namespace tavlo::shell {

namespace {
std::uint8_t HexByte(std::string_view text, std::string_view whole)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
    // Parsing stops at the first character that is no hex digit, so the end is checked too: "1G"
    // would otherwise pass as 1.
    if (error != std::errc() || end != text.data() + 2)
        throw std::invalid_argument("not a colour: \"" + std::string(whole) + "\"");
    return static_cast<std::uint8_t>(value);
}
} // namespace

PaletteColor PaletteColor::FromHex(std::string_view text)
{
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9))
        throw std::invalid_argument("not a colour: \"" + std::string(text) + "\"");
    auto digits = text.substr(1);
    PaletteColor color;
    // With eight digits alpha comes first: "#80FF0000" gives alpha 128, and dropping "80" leaves
    // "FF0000" at the offsets used for six digits.
    if (digits.size() == 8) {
        color.alpha = HexByte(digits, text);
        digits.remove_prefix(2);
    }
    color.red = HexByte(digits.substr(0, 2), text);
    color.green = HexByte(digits.substr(2, 2), text);
    color.blue = HexByte(digits.substr(4, 2), text);
    return color;
}

PaletteColor PaletteColor::Named(std::string name, std::uint8_t red, std::uint8_t green,
                                 std::uint8_t blue)
{
    // The name takes part in the comparison, so this colour differs from equal channels read by
    // FromHex.
    return {255, red, green, blue, std::move(name)};
}

PaletteColor PaletteColor::WithAlpha(std::uint8_t value) const
{
    PaletteColor copy = *this;
    copy.alpha = value;
    return copy;
}

ui::Color PaletteColor::ToColor() const
{
    return ui::Color::rgba8(red, green, blue, alpha);
}

} // namespace tavlo::shell
