#pragma once

#include "app/shell/style/PaletteService.h"

#include <array>

namespace tavlo::shell {

// The application's dark palette: ten colour slots and one integer, fixed by the constructor.
// Slots 2 and 8, 3 and 7, 4 and 9 hold the same colour; slot 6 is always half transparent.
// `ApplyAppearance` gives the bars and the kit their shared look once, before the first screen.
class Palette : public PaletteService {
public:
    static constexpr std::size_t kSlotCount = 10;
    // The alpha of slot 6, whatever its colour text says.
    static constexpr std::uint8_t kDimmedAlpha = 125;

    Palette();

    // Slot 1 to 10.
    const PaletteColor& Slot(std::size_t number) const;

    PaletteColor BackgroundColor() const override { return Slot(1); }
    PaletteColor SecondaryColor() const override { return Slot(3); }
    PaletteColor TextColor() const override { return Slot(2); }
    PaletteColor TintColor() const override { return Slot(8); }
    PaletteColor SubtitleColor() const override { return Slot(4); }
    PaletteColor AccentColor() const override { return Slot(5); }
    PaletteColor LandingBackgroundColor() const override { return Slot(10); }
    std::int64_t KeyboardAppearance() const override { return keyboardAppearance_; }

    // The navigation, tab and tool bars' shared colours and the kit's colour scheme.
    void ApplyAppearance() const;

private:
    std::array<PaletteColor, kSlotCount> slots_;
    std::int64_t keyboardAppearance_ = 1;
};

} // namespace tavlo::shell
