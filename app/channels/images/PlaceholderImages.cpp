/*
 * Draws the placeholder television with cairo and hands its pixels to an image object. Picon draws
 * at the first call and returns the same shared image from then on, so callers must not alter it.
 */
#include "app/channels/images/PlaceholderImages.h"

#include "platform/ui/Image.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace tavlo::channels {

namespace {

constexpr int kPiconPixels = 80;

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A new sub-path keeps cairo from drawing a line from an earlier point to the first arc; the
    // straight sides come from cairo joining the four arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

std::shared_ptr<ui::Image> DrawPicon()
{
    const int side = kPiconPixels;
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    auto* cr = cairo_create(surface);
    RoundedRectangle(cr, 0, 0, side, side, side * 0.2);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.6, 0.18);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.6, 0.9);
    cairo_set_line_width(cr, side * 0.05);
    RoundedRectangle(cr, side * 0.2, side * 0.28, side * 0.6, side * 0.4, side * 0.06);
    cairo_stroke(cr);
    cairo_move_to(cr, side * 0.38, side * 0.78);
    cairo_line_to(cr, side * 0.62, side * 0.78);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before it is read directly.
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> pixels(std::size_t(side) * side);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    // Copied row by row because cairo may pad rows: 80 pixels take 320 bytes, but the stride can
    // be larger. The data belongs to the surface, so the copy must precede its destruction.
    for (int y = 0; y < side; ++y)
        std::memcpy(&pixels[std::size_t(y) * side], data + std::ptrdiff_t(y) * stride,
                    std::size_t(side) * sizeof(std::uint32_t));
    cairo_surface_destroy(surface);
    return std::make_shared<ui::Image>(side, side, std::move(pixels), 2);
}

} // namespace

std::shared_ptr<ui::Image> PlaceholderImages::Picon()
{
    static const auto image = DrawPicon();
    return image;
}

} // namespace tavlo::channels
