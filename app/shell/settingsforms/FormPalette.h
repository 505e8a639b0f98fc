#pragma once

#include "app/shell/style/Palette.h"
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

    static FormPalette From(const PaletteService& palette)
    {
        return {palette.BackgroundColor().ToColor(), palette.SecondaryColor().ToColor(),
                palette.TextColor().ToColor(),       palette.TintColor().ToColor(),
                palette.SubtitleColor().ToColor(),   palette.KeyboardAppearance()};
    }
    // The application's dark look.
    static FormPalette Dark() { return From(Palette(ColorMode::Dark)); }
};

} // namespace tavlo::shell
