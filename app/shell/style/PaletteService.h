#pragma once

#include "app/shell/style/PaletteColor.h"

#include <cstdint>

namespace tavlo::shell {

// The colours every screen takes: screens, cells and the navigation controller try-resolve it
// from the container and keep the toolkit's defaults when it is not there. `Palette` is the
// application's; tests and the gallery may register another.
class PaletteService {
public:
    virtual ~PaletteService() = default;

    // Screens, the navigation controller's view and its bar.
    virtual PaletteColor BackgroundColor() const = 0;
    // Section headers of the search and download lists, selected cells.
    virtual PaletteColor SecondaryColor() const = 0;
    // Form fields, channel titles, the guide's hour labels.
    virtual PaletteColor TextColor() const = 0;
    // Most labels, icon buttons, rings, the guide's tick marks.
    virtual PaletteColor TintColor() const = 0;
    // Subtitles and captions.
    virtual PaletteColor SubtitleColor() const = 0;
    // The guide's present-time line.
    virtual PaletteColor AccentColor() const = 0;
    virtual PaletteColor LandingBackgroundColor() const = 0;
    // The keyboard look of text inputs (1: dark).
    virtual std::int64_t KeyboardAppearance() const = 0;
};

} // namespace tavlo::shell
