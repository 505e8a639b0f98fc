#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cairo.h>

namespace tavlo::kit {

// How the 100 x 100 ring canvas is fitted into a target rectangle.
enum class ResizingBehavior { AspectFit, AspectFill, Stretch, Center };

// Draws the circular progress ring: a grey track, the progress arc from 12 o'clock clockwise,
// and a small square in the middle. Coordinates are those of the canvas, mapped into the target.
class ProgressRing {
public:
    static constexpr ui::Rect kCanvas{0, 0, 100, 100};
    // The arc length of a full ring (radius 40): 2 * pi * 40, about 251.3 points.
    static constexpr double kRingCircumference = 251.327;

    // Where the canvas lands inside `target`.
    static ui::Rect ResizedRect(ResizingBehavior behavior, ui::Rect canvas, ui::Rect target);

    static void DrawRing(cairo_t* cr, ResizingBehavior behavior, ui::Rect target,
                         ui::Color ringColor, double progressLength);
    static void DrawRingInCanvas(cairo_t* cr, ui::Color ringColor, double progressLength);
};

} // namespace tavlo::kit
