/*
 * Draws the icon with cairo from the current bounds on each pass, so it follows the view's size;
 * the setters only store their value and ask for a redraw.
 */
#include "app/catalogue/playlists/PlaylistIconView.h"

#include <algorithm>
#include <cairo.h>
#include <numbers>

namespace tavlo::catalogue {

PlaylistIconView::PlaylistIconView()
{
    setBackgroundColor(ui::Color::clear());
}

void PlaylistIconView::SetIconColor(ui::Color color)
{
    iconColor_ = color;
    setNeedsDisplay();
}

void PlaylistIconView::SetLineWidth(double width)
{
    lineWidth_ = width;
    setNeedsDisplay();
}

void PlaylistIconView::drawRect(cairo_t* cr, ui::Rect)
{
    const ui::Rect b = bounds();
    const double side = std::min(b.width(), b.height());
    const double cx = b.width() / 2, cy = b.height() / 2;
    // A stroke lies half on each side of its path, so the line width is taken off first: a side of
    // 80 and a width of 4 give a radius of 38, whose outer edge just reaches 40.
    const double radius = (side - lineWidth_) / 2;
    // Nothing is drawn in an empty view or one no larger than the line width.
    if (radius <= 0)
        return;
    cairo_set_source_rgba(cr, iconColor_.red, iconColor_.green, iconColor_.blue, iconColor_.alpha);
    cairo_set_line_width(cr, lineWidth_);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    // The play triangle, its centre of mass on the ring's centre.
    const double t = radius * 0.8;
    cairo_move_to(cr, cx - t * 0.4, cy - t * 0.55);
    cairo_line_to(cr, cx + t * 0.6, cy);
    cairo_line_to(cr, cx - t * 0.4, cy + t * 0.55);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace tavlo::catalogue
