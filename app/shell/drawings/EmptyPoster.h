#pragma once

#include "app/shell/drawings/DrawingResizeMode.h"
#include "platform/ui/Color.h"

#include <string>

namespace tavlo::shell {

// The placeholder poster: a light grey sheet with a text written diagonally across it, designed
// on a 610 x 914 canvas. Paints into the given Cairo context and leaves its state unchanged.
class EmptyPoster {
public:
    static constexpr ui::Rect kCanvas{{0, 0}, {610, 914}};
    static constexpr ui::Color kSheetColor = ui::Color::rgba(0.873, 0.873, 0.873);
    // The text box in the rotated frame, centred on the canvas centre.
    static constexpr ui::Rect kTextBox{{-224.51, -206.83}, {449.01, 413.66}};
    static constexpr double kFontSize = 54;

    static void DrawEmptyPoster(cairo_t* cr, DrawingResizeMode mode, const std::string& text,
                                ui::Rect target);
    static void DrawEmptyPoster(cairo_t* cr, const std::string& text);
};

} // namespace tavlo::shell
