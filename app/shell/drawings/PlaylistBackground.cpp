/*
 * Paints a clipped multi-stop gradient and a ring with a triangle in it, each in the units of its
 * own fixed canvas. CanvasScope maps those units onto the target, and the overloads without a
 * target use the canvas itself, so they draw unscaled. Colours between two stops come from
 * BlendColor.
 */
#include "app/shell/drawings/PlaylistBackground.h"

#include "app/shell/drawings/DrawingColors.h"

#include <cairo.h>

#include <numbers>
#include <utility>

namespace tavlo::shell {
namespace {

void AddStop(cairo_pattern_t* gradient, double location, ui::Color color)
{
    cairo_pattern_add_color_stop_rgba(gradient, location, color.red, color.green, color.blue,
                                      color.alpha);
}

void SetSource(cairo_t* cr, ui::Color color)
{
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

} // namespace

ui::Color PlaylistBackground::BlendColor(ui::Color first, double fraction, ui::Color second)
{
    const auto mix = [fraction](double a, double b) { return a * (1 - fraction) + b * fraction; };
    return {mix(first.red, second.red), mix(first.green, second.green),
            mix(first.blue, second.blue), mix(first.alpha, second.alpha)};
}

void PlaylistBackground::DrawPlaylistBackground(cairo_t* cr, DrawingResizeMode mode,
                                                ui::Rect target)
{
    CanvasScope scope(cr, mode, kBackgroundCanvas, target);
    // With these end points the canvas corner (-2, -2) lies on the start line and (240, 120) on
    // the end line, so the whole canvas runs through every stop.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(28, -32, 210, 150);
    AddStop(gradient, 0, kGradientStartColor);
    // The halfway blend sits at 0.15 instead of the middle, 0.26, so the start colour gives way to
    // yellow sooner than in an even run.
    AddStop(gradient, 0.15, BlendColor(kGradientStartColor, 0.5, kYellow));
    AddStop(gradient, 0.52, kYellow);
    AddStop(gradient, 0.80, BlendColor(kYellow, 0.5, kRed));
    AddStop(gradient, 0.89, kRed);
    // Cairo keeps stops with equal offsets in the order they are added. The red therefore fades to
    // half white, (1, 0.5, 0.5), and full white belongs to the very end.
    AddStop(gradient, 1.0, BlendColor(kRed, 0.5, ui::Color::white()));
    AddStop(gradient, 1.0, ui::Color::white());
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_NONE);

    cairo_save(cr);
    // The rectangle runs from (-2, -2) to (240, 120). Without this clip, cairo_paint would cover
    // everything the caller's clip allows.
    cairo_rectangle(cr, -2, -2, 242, 122);
    cairo_clip(cr);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_restore(cr);
    // The context held its own reference while the pattern was its source; this releases the one
    // from the creation.
    cairo_pattern_destroy(gradient);
}

void PlaylistBackground::DrawPlaylistBackground(cairo_t* cr)
{
    DrawPlaylistBackground(cr, DrawingResizeMode::AspectFit, kBackgroundCanvas);
}

void PlaylistBackground::DrawPlaylistIcon(cairo_t* cr, DrawingResizeMode mode, ui::Color color,
                                          ui::Rect target, double lineWidth)
{
    CanvasScope scope(cr, mode, kIconCanvas, target);
    SetSource(cr, color);
    // cairo_save does not cover the current path, so a path left by the caller would otherwise be
    // joined to the ring and stroked with it.
    cairo_new_path(cr);
    // The stroke straddles the radius: a line width of 4 covers 20 to 24 from the centre.
    cairo_arc(cr, 28, 27, 22, 0, 2 * std::numbers::pi);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);

    cairo_save(cr);
    cairo_translate(cr, 28, 27);
    // The triangle is defined pointing up; the quarter turn takes its tip (0, -12.57) to (12.57,
    // 0), so it points right, with its centroid on the ring's centre.
    cairo_rotate(cr, std::numbers::pi / 2);
    cairo_move_to(cr, 0, -12.57);
    cairo_line_to(cr, 10.89, 6.29);
    cairo_line_to(cr, -10.89, 6.29);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PlaylistBackground::DrawPlaylistIcon(cairo_t* cr, ui::Color color, double lineWidth)
{
    DrawPlaylistIcon(cr, DrawingResizeMode::AspectFit, color, kIconCanvas, lineWidth);
}

} // namespace tavlo::shell
