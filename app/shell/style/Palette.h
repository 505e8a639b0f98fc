#pragma once

#include "app/shell/style/ColorMode.h"
#include "app/shell/style/PaletteService.h"

#include <array>

namespace tavlo::shell {

// The application's palette: ten colour slots and one integer, fixed by the constructor in the
// dark or the light mode. Slots 2 and 8, 3 and 7, 4 and 9 hold the same colour; slot 6 is always
// half transparent. `ApplyAppearance` gives the bars and the kit their shared look once, before
// the first screen.
class Palette : public PaletteService {
public:
    static constexpr std::size_t kSlotCount = 10;
    // The alpha of slot 6, whatever its colour text says.
    static constexpr std::uint8_t kDimmedAlpha = 125;

    explicit Palette(ColorMode mode = ColorMode::Dark);

    // Slot 1 to 10.
    const PaletteColor& Slot(std::size_t number) const;

    PaletteColor BackgroundColor() const override { return Slot(1); }
    PaletteColor SecondaryColor() const override { return Slot(3); }
    PaletteColor TextColor() const override { return Slot(2); }
    // The application's orange: icon buttons, rings, selections and the bars' buttons.
    PaletteColor TintColor() const override { return Slot(5); }
    PaletteColor SubtitleColor() const override { return Slot(4); }
    PaletteColor AccentColor() const override { return Slot(10); }
    PaletteColor LandingBackgroundColor() const override { return Slot(1); }
    std::int64_t KeyboardAppearance() const override { return keyboardAppearance_; }

    // The navigation, tab and tool bars' shared colours and the kit's colour scheme.
    void ApplyAppearance() const;

private:
    std::array<PaletteColor, kSlotCount> slots_;
    // 1 asks text inputs for the dark keyboard, 2 for the light one.
    std::int64_t keyboardAppearance_ = 1;
};

} // namespace tavlo::shell
