/*
 * Draws the ring with cairo in a fixed 100 x 100 canvas and lets the transform place and scale it
 * in the target. ResizedRect works out where the canvas lands, DrawRing sets the transform from
 * it, and StrokeCircle draws first the track and then the progress arc. Line widths scale along
 * with the shape.
 */
#include "ui/kit/views/ProgressRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavlo::kit {
namespace {

constexpr ui::Color kTrackColor{0.667, 0.667, 0.667, 0.352};
constexpr double kLineWidth = 8;
constexpr double kRadius = 40;

void SetColor(cairo_t* cr, ui::Color color)
{
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// Strokes the ring's circle dashed to `length`, starting at the top and running clockwise.
void StrokeCircle(cairo_t* cr, ui::Color color, double length)
{
    cairo_save(cr);
    // The circle's local centre (40, 40) turns to (40, -40) and shifts to (50, 50), the middle of
    // the canvas. Its starting point (80, 40) lands on (50, 10), the top.
    cairo_translate(cr, 10, 90);
    cairo_rotate(cr, -90 * std::numbers::pi / 180);
    cairo_new_path(cr);
    cairo_arc(cr, kRadius, kRadius, kRadius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_set_line_width(cr, kLineWidth);
    // The 300 gap is longer than the circumference of about 251.3, so a single dash shows: a
    // length of 125.5 draws half the ring. Negative lengths become 0, since cairo rejects negative
    // dashes.
    const double dashes[] = {std::max(0.0, length), 300};
    cairo_set_dash(cr, dashes, 2, 0);
    SetColor(cr, color);
    // A zero dash would still draw a dot with other caps; butt caps draw nothing for it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (length > 0)
        cairo_stroke(cr);
    // The path is not part of the state cairo_restore brings back; an unstroked circle would
    // otherwise be filled along with the centre square.
    cairo_new_path(cr);
    cairo_restore(cr);
}

} // namespace

ui::Rect ProgressRing::ResizedRect(ResizingBehavior behavior, ui::Rect canvas, ui::Rect target)
{
    // An all-zero target means no fitting: the canvas is returned as it is.
    if (canvas == target || target == ui::Rect{})
        return canvas;
    // For a 200 x 100 target the scales are 2 and 1. AspectFit takes 1 and gives (50, 0, 100,
    // 100); AspectFill takes 2 and gives (0, -50, 200, 200), overflowing above and below.
    double scaleX = std::abs(target.size.width / canvas.size.width);
    double scaleY = std::abs(target.size.height / canvas.size.height);
    switch (behavior) {
    case ResizingBehavior::AspectFit:
        scaleX = scaleY = std::min(scaleX, scaleY);
        break;
    case ResizingBehavior::AspectFill:
        scaleX = scaleY = std::max(scaleX, scaleY);
        break;
    case ResizingBehavior::Stretch:
        break;
    case ResizingBehavior::Center:
        scaleX = scaleY = 1;
        break;
    }
    const ui::Size size{canvas.size.width * scaleX, canvas.size.height * scaleY};
    return {target.origin.x + (target.size.width - size.width) * 0.5,
            target.origin.y + (target.size.height - size.height) * 0.5, size.width, size.height};
}

void ProgressRing::DrawRing(cairo_t* cr, ResizingBehavior behavior, ui::Rect target,
                            ui::Color ringColor, double progressLength)
{
    const auto frame = ResizedRect(behavior, kCanvas, target);
    cairo_save(cr);
    cairo_translate(cr, frame.origin.x, frame.origin.y);
    cairo_scale(cr, frame.size.width / kCanvas.size.width, frame.size.height / kCanvas.size.height);

    StrokeCircle(cr, kTrackColor, 251);
    StrokeCircle(cr, ringColor, progressLength);

    cairo_rectangle(cr, 40, 40, 20, 20);
    SetColor(cr, ringColor);
    // Keeps the square's path so the stroke below can outline it, rounding its corners.
    cairo_fill_preserve(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ProgressRing::DrawRingInCanvas(cairo_t* cr, ui::Color ringColor, double progressLength)
{
    DrawRing(cr, ResizingBehavior::AspectFit, kCanvas, ringColor, progressLength);
}

} // namespace tavlo::kit
