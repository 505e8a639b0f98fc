/*
 * Paints two shapes for the controls: a filled rounded rectangle and a round thumb whose shadow is
 * built from translucent discs. Both draw straight into the caller's context without saving it, so
 * the source colour, and after a thumb the line width, stay changed.
 */
#include "platform/ui/controls/ControlDrawing.h"

#include "platform/ui/Path.h"

#include <cairo.h>

#include <cmath>

namespace tavlo::ui {

void FillRoundedRect(cairo_t* cr, const Rect& rect, double radius, const Color& color)
{
    Path::roundedRect(rect, radius).addTo(cr);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_fill(cr);
}

void DrawThumb(cairo_t* cr, Point center, double radius, const Color& color)
{
    // Three overlapping discs at radius + 2.4, + 1.6 and + 0.8 add up to a shadow that is darkest
    // near the thumb and fades outwards.
    for (int ring = 3; ring >= 1; --ring) {
        cairo_arc(cr, center.x, center.y + 1.5, radius + ring * 0.8, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.05);
        cairo_fill(cr);
    }
    cairo_arc(cr, center.x, center.y, radius, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // Keeps the circle as the current path so that the outline below can stroke it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.08);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
}

} // namespace tavlo::ui
