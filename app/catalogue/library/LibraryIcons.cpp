/*
 * Draws the icons in code with cairo instead of loading image files. Each public method owns a
 * static slot and a drawing function; the first call renders into the slot and later calls return
 * the same image. A drawing function gets a fresh context with the y axis pointing down, so
 * changes it makes to line width or operator do not reach other icons. Fill and stroke use up the
 * current path, which is why shapes that need different treatment are finished one after the
 * other.
 */
#include "app/catalogue/library/LibraryIcons.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace tavlo::catalogue {

namespace {

// Coordinates in the drawing functions run from 0 to 26; with the scale of 2 the bitmap is 52 by
// 52 pixels.
constexpr int kSide = 26;
constexpr double kScale = 2;

// Draws on a 26-point canvas at twice the pixels, in opaque black (the tint replaces it).
std::shared_ptr<ui::Image> Draw(const std::function<void(cairo_t*)>& draw)
{
    const int pixels = int(kSide * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr);
    // Pending drawing has to be flushed before the pixel memory is read directly.
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> data(std::size_t(pixels) * pixels);
    const unsigned char* bytes = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied one at a time because cairo may pad them: the source advances by the stride,
    // the target by exactly 52 pixels, or 208 bytes.
    for (int y = 0; y < pixels; ++y)
        std::memcpy(&data[std::size_t(y) * pixels], bytes + y * stride, std::size_t(pixels) * 4);
    // The pixels now live in data, so the surface that owned the source bytes can go.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return std::make_shared<ui::Image>(pixels, pixels, std::move(data), kScale);
}

// Each icon is drawn once and shared.
std::shared_ptr<ui::Image> Once(std::shared_ptr<ui::Image>& slot,
                                const std::function<void(cairo_t*)>& draw)
{
    // The slot is filled only while empty, so draw is ignored on later calls.
    if (!slot)
        slot = Draw(draw);
    return slot;
}

// Leaves a closed path for the caller to fill or stroke. The right half mirrors the left about x =
// 13, so a point at x has its partner at 26 - x, such as 5.2 and 20.8; change both together.
void Heart(cairo_t* cr)
{
    cairo_move_to(cr, 13, 21.5);
    cairo_curve_to(cr, 4, 15, 3, 10.5, 5.2, 7.6);
    cairo_curve_to(cr, 7.6, 4.6, 11.6, 5.2, 13, 8.6);
    cairo_curve_to(cr, 14.4, 5.2, 18.4, 4.6, 20.8, 7.6);
    cairo_curve_to(cr, 23, 10.5, 22, 15, 13, 21.5);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr)
{
    // Starting a new sub-path keeps the arc from being joined by a line to an earlier point. With
    // radius 10 and a 2-point stroke the ring reaches from 2 to 24, inside the canvas.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 13, 13, 10, 0, 2 * M_PI);
}

} // namespace

std::shared_ptr<ui::Image> LibraryIcons::Close()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        Circle(cr);
        cairo_fill(cr);
        // The clear operator erases instead of painting, so the cross becomes a transparent hole
        // in the disc. Painted in black it would vanish, since disc and cross share one colour.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_move_to(cr, 9.2, 9.2);
        cairo_line_to(cr, 16.8, 16.8);
        cairo_move_to(cr, 16.8, 9.2);
        cairo_line_to(cr, 9.2, 16.8);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Play()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        Circle(cr);
        cairo_stroke(cr);
        // The triangle's corners average to x = 39.2 / 3, about 13.07, so it looks centred in the
        // ring although its box sits to the right.
        cairo_move_to(cr, 10.5, 8.2);
        cairo_line_to(cr, 18.2, 13);
        cairo_line_to(cr, 10.5, 17.8);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Trailer()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        cairo_rectangle(cr, 3, 6, 20, 14);
        cairo_stroke(cr);
        // Each x is the middle of a 2-point hole: 6.5 gives 5.5 to 7.5. The top row ends at 9.5
        // and the bottom one starts at 16.5, which leaves the triangle a point of air above and
        // below.
        for (double x : {6.5, 11.0, 15.5, 20.0}) {
            cairo_rectangle(cr, x - 1, 7.5, 2, 2);
            cairo_rectangle(cr, x - 1, 16.5, 2, 2);
        }
        cairo_fill(cr);
        cairo_move_to(cr, 11, 10.5);
        cairo_line_to(cr, 15.5, 13);
        cairo_line_to(cr, 11, 15.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Calendar()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        cairo_rectangle(cr, 4, 6, 18, 16);
        cairo_stroke(cr);
        cairo_rectangle(cr, 4, 6, 18, 4);
        cairo_fill(cr);
        // The two rings overlap the filled header and merge with it; only the part above the frame
        // shows.
        cairo_move_to(cr, 9, 3.5);
        cairo_line_to(cr, 9, 7);
        cairo_move_to(cr, 17, 3.5);
        cairo_line_to(cr, 17, 7);
        cairo_stroke(cr);
        cairo_rectangle(cr, 12, 14, 4, 4);
        cairo_fill(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Favourite()
{
    static std::shared_ptr<ui::Image> image;
    // Same outline as NotFavourite, filled here and stroked there, so switching between them does
    // not move the heart.
    return Once(image, [](cairo_t* cr) {
        Heart(cr);
        cairo_fill(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::NotFavourite()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        Heart(cr);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Download()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        Circle(cr);
        cairo_stroke(cr);
        cairo_move_to(cr, 13, 7.5);
        cairo_line_to(cr, 13, 17.5);
        // The head goes 4.2 points out and 4.2 down on each side, which makes a right angle at the
        // tip.
        cairo_move_to(cr, 8.8, 13.6);
        cairo_line_to(cr, 13, 17.8);
        cairo_line_to(cr, 17.2, 13.6);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Share()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        // The box outline is left open between x = 9 and x = 17 at the top, so the arrow can rise
        // out of it.
        cairo_move_to(cr, 9, 10);
        cairo_line_to(cr, 6, 10);
        cairo_line_to(cr, 6, 23);
        cairo_line_to(cr, 20, 23);
        cairo_line_to(cr, 20, 10);
        cairo_line_to(cr, 17, 10);
        cairo_move_to(cr, 13, 3);
        cairo_line_to(cr, 13, 16);
        cairo_move_to(cr, 9, 7);
        cairo_line_to(cr, 13, 3);
        cairo_line_to(cr, 17, 7);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Delete()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        cairo_move_to(cr, 4, 7);
        cairo_line_to(cr, 22, 7);
        cairo_move_to(cr, 10, 7);
        cairo_line_to(cr, 10, 4);
        cairo_line_to(cr, 16, 4);
        cairo_line_to(cr, 16, 7);
        // The sides lean in by one point each, from 6.5 to 7.5 and from 19.5 to 18.5, giving the
        // bin its taper.
        cairo_move_to(cr, 6.5, 7);
        cairo_line_to(cr, 7.5, 23);
        cairo_line_to(cr, 18.5, 23);
        cairo_line_to(cr, 19.5, 7);
        cairo_move_to(cr, 11, 11);
        cairo_line_to(cr, 11, 19);
        cairo_move_to(cr, 15, 11);
        cairo_line_to(cr, 15, 19);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Retry()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        // Angles grow clockwise here. The arc runs from -63 to 261 degrees, 324 in all, leaving a
        // 36-degree gap at the top; the arrowhead sits at the gap's right end.
        cairo_arc(cr, 13, 13, 8.5, -M_PI * 0.35, M_PI * 1.45);
        cairo_stroke(cr);
        cairo_move_to(cr, 17.5, 2.5);
        cairo_line_to(cr, 19.2, 7.2);
        cairo_line_to(cr, 14.2, 8.4);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Ticked()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        Circle(cr);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The tick is cut out of the disc, slightly wider than the default line of 2.
        cairo_set_line_width(cr, 2.4);
        cairo_move_to(cr, 8, 13.5);
        cairo_line_to(cr, 11.5, 17);
        cairo_line_to(cr, 18, 9.5);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Unticked()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        Circle(cr);
        // The width is read when stroking, so it may be set after the path is built.
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Films()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        cairo_rectangle(cr, 5, 3, 16, 20);
        cairo_stroke(cr);
        // The triangle is centred on the sheet in height: 9 to 17 around 13, the middle of 3 to
        // 23.
        cairo_move_to(cr, 11, 9);
        cairo_line_to(cr, 16, 13);
        cairo_line_to(cr, 11, 17);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Programmes()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        cairo_rectangle(cr, 3, 5, 20, 14);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 9, 12, 2.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, 13, 10);
        cairo_line_to(cr, 19, 10);
        cairo_move_to(cr, 13, 14);
        cairo_line_to(cr, 17, 14);
        // The stand is a separate line: the frame's stroke ends at y = 20 and this one starts at
        // 21.
        cairo_move_to(cr, 9, 22);
        cairo_line_to(cr, 17, 22);
        cairo_stroke(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::LiveTv()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        cairo_rectangle(cr, 3, 7, 20, 14);
        // The antenna's two arms meet at (13, 7), the middle of the top edge, and are stroked
        // together with the frame.
        cairo_move_to(cr, 9, 3);
        cairo_line_to(cr, 13, 7);
        cairo_line_to(cr, 17, 3);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 13, 14, 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
    });
}

std::shared_ptr<ui::Image> LibraryIcons::Series()
{
    static std::shared_ptr<ui::Image> image;
    return Once(image, [](cairo_t* cr) {
        cairo_rectangle(cr, 3, 9, 16, 13);
        cairo_stroke(cr);
        // The cards behind show only the edges that stick out: top and right for the second, top
        // alone for the third. With its round cap the last line ends at x = 26, the very edge of
        // the canvas.
        cairo_move_to(cr, 6, 6);
        cairo_line_to(cr, 22, 6);
        cairo_line_to(cr, 22, 18);
        cairo_move_to(cr, 9, 3);
        cairo_line_to(cr, 25, 3);
        cairo_stroke(cr);
    });
}

} // namespace tavlo::catalogue
