#pragma once

#include "platform/ui/Color.h"

#include <cstdint>

namespace tavlo::shell {

// The colours that the forms, lists and search screens read from the application's palette.
// Screens take it as an optional service: without one they keep the toolkit's default colours.
// Main thread only; never changed after it is made.
struct FormPalette {
    ui::Color BackgroundColor;
    ui::Color SecondaryColor;
    ui::Color TextColor;
    ui::Color TintColor;
    ui::Color SubtitleColor;
    // Which keyboard look the text inputs ask for: 1 is dark.
    std::int64_t AppearanceKind = 1;

    // The application's dark look.
    static FormPalette Dark()
    {
        return {ui::Color::rgba8(18, 18, 22),    ui::Color::rgba8(38, 38, 46),
                ui::Color::rgba8(245, 245, 247), ui::Color::rgba8(247, 148, 31),
                ui::Color::rgba8(150, 150, 160), 1};
    }
};

} // namespace tavlo::shell
