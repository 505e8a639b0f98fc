/*
 * Draws the player's icons as vector shapes with cairo and hands them out as images. Image looks
 * up the icon and size in a cache; on a miss it scales a bitmap so that Draw can work on a fixed
 * 24 x 24 grid, then copies the pixels into a ui::Image and keeps it. The cache is a plain static
 * map without a lock, so calls have to come from one thread. Entries stay for the life of the
 * process.
 */
#include "player/views/PlayerIcons.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace tavlo::player {

namespace {

constexpr double kPixelsPerPoint = 3;

// Shapes are described on a 24 x 24 grid and scaled to the requested size.
void Triangle(cairo_t* cr, double x, double y, double width, double height, bool pointingRight)
{
    // The tip sits at half the height on the side pointed to; Play's triangle runs from x = 6 to a
    // tip at (20, 12). Unlike RoundedRectangle, this fills its own path.
    if (pointingRight) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + width, y + height / 2);
        cairo_line_to(cr, x, y + height);
    } else {
        cairo_move_to(cr, x + width, y);
        cairo_line_to(cr, x, y + height / 2);
        cairo_line_to(cr, x + width, y + height);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    // Only adds to the path, so callers can collect several rectangles and fill or stroke them
    // together. The new sub-path is needed because cairo_arc otherwise draws a line from the
    // current point to the arc's start. The radius must not exceed half the shorter side; at
    // exactly half, as with the 1.8-wide sound bars and radius 0.9, the ends become half circles.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A circular arrow around the centre with "15" inside: the 15-second seeks.
void SeekArrow(cairo_t* cr, bool forward)
{
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both directions sweep the full circle less 0.6 radians, leaving a gap beside the top for the
    // arrowhead. Forward starts 0.15 right of the top and runs counter-clockwise round to 0.75
    // right of it; backward is the mirror image. Angles grow clockwise because y points down.
    const double start = forward ? -M_PI / 2 + 0.15 : -M_PI / 2 - 0.15;
    if (forward)
        cairo_arc_negative(cr, 12, 13, 9, start, start + 0.6);
    else
        cairo_arc(cr, 12, 13, 9, start, start - 0.6 + 2 * M_PI);
    cairo_stroke(cr);
    // Forward puts the head's tip at x = 17 and its base at x = 12; backward has the tip at 7 and
    // the same base. The tip's y of 4 is the top of the circle, 13 - 9.
    const double tipX = 12 + (forward ? 1.5 : -1.5);
    cairo_move_to(cr, tipX + (forward ? 3.5 : -3.5), 4);
    cairo_line_to(cr, tipX - (forward ? 1.5 : -1.5), 0.8);
    cairo_line_to(cr, tipX - (forward ? 1.5 : -1.5), 7.2);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 7.5);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "15", &extents);
    // Subtracting the bearings centres the visible ink, not the text origin, on the circle's
    // centre (12, 13).
    cairo_move_to(cr, 12 - extents.width / 2 - extents.x_bearing,
                  13 - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, "15");
}

void Draw(cairo_t* cr, PlayerIcons::Icon icon)
{
    using Icon = PlayerIcons::Icon;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (icon) {
    case Icon::Play:
        Triangle(cr, 6, 3, 14, 18, true);
        break;
    case Icon::Pause:
        RoundedRectangle(cr, 5, 3, 5, 18, 1);
        RoundedRectangle(cr, 14, 3, 5, 18, 1);
        cairo_fill(cr);
        break;
    case Icon::SeekBackward:
        SeekArrow(cr, false);
        break;
    case Icon::SeekForward:
        SeekArrow(cr, true);
        break;
    case Icon::Extra:
        // Four corner brackets: fill the screen.
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Each tuple is a corner and the directions of its two 6-unit arms: (21, 3, -1, 1) draws
        // (21, 9) to (21, 3) to (15, 3).
        for (auto [x, y, dx, dy] :
             {std::tuple{3.0, 3.0, 1.0, 1.0}, std::tuple{21.0, 3.0, -1.0, 1.0},
              std::tuple{3.0, 21.0, 1.0, -1.0}, std::tuple{21.0, 21.0, -1.0, -1.0}}) {
            cairo_move_to(cr, x, y + dy * 6);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x + dx * 6, y);
        }
        cairo_stroke(cr);
        RoundedRectangle(cr, 8, 9, 8, 6, 1);
        cairo_fill(cr);
        break;
    case Icon::Cast:
    case Icon::Casting:
        // A screen with the broadcast arcs in its lower left corner.
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The outline stays open at the lower left, from (14, 20) round to (2, 8), to leave room
        // for the outer arc, which spans x = 2 to 10 and y = 12 to 20.
        cairo_move_to(cr, 2, 8);
        cairo_line_to(cr, 2, 4);
        cairo_line_to(cr, 22, 4);
        cairo_line_to(cr, 22, 20);
        cairo_line_to(cr, 14, 20);
        cairo_stroke(cr);
        cairo_arc(cr, 2, 20, 4, -M_PI / 2, 0);
        // Each arc is stroked before the next begins; in one path a line would join the end of one
        // to the start of the other.
        cairo_stroke(cr);
        cairo_arc(cr, 2, 20, 8, -M_PI / 2, 0);
        cairo_stroke(cr);
        cairo_arc(cr, 2.5, 19.5, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case Icon::Close:
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 6, 6);
        cairo_line_to(cr, 18, 18);
        cairo_move_to(cr, 18, 6);
        cairo_line_to(cr, 6, 18);
        cairo_stroke(cr);
        break;
    case Icon::Expand:
        // Two arrows pointing out to opposite corners.
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double sign : {1.0, -1.0}) {
            // With sign 1 the tip is (19.5, 4.5), upper right; with -1 it is (4.5, 19.5), lower
            // left. The barbs run 6 units back along each axis.
            const double tipX = 12 + sign * 7.5, tipY = 12 - sign * 7.5;
            cairo_move_to(cr, 12 + sign * 2, 12 - sign * 2);
            cairo_line_to(cr, tipX, tipY);
            cairo_move_to(cr, tipX - sign * 6, tipY);
            cairo_line_to(cr, tipX, tipY);
            cairo_line_to(cr, tipX, tipY + sign * 6);
            cairo_stroke(cr);
        }
        break;
    case Icon::Info:
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, 12, 12, 9.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, 12, 7.5, 1.5, 0, 2 * M_PI);
        cairo_fill(cr);
        RoundedRectangle(cr, 10.8, 10.5, 2.4, 7.5, 1);
        cairo_fill(cr);
        break;
    case Icon::AudioTracks:
        // A speech bubble with sound bars: the spoken language.
        cairo_set_line_width(cr, 2);
        RoundedRectangle(cr, 2, 3, 20, 14, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, 7, 16);
        cairo_line_to(cr, 6, 21.5);
        cairo_line_to(cr, 12, 16.5);
        cairo_fill(cr);
        // Pairs of bar centre and height. Bars are centred on y = 10, the middle of the bubble, so
        // the 8-high one spans 6 to 14.
        for (auto [x, h] : {std::pair{7.0, 4.0}, std::pair{10.3, 8.0}, std::pair{13.6, 6.0},
                            std::pair{16.9, 3.0}})
            RoundedRectangle(cr, x - 0.9, 10 - h / 2, 1.8, h, 0.9);
        cairo_fill(cr);
        break;
    case Icon::Subtitles:
        cairo_set_line_width(cr, 2);
        RoundedRectangle(cr, 2, 4, 20, 16, 3);
        cairo_stroke(cr);
        // Two rows of two dashes; both rows run from 5.5 to 18.5, which leaves 3.5 units to the
        // frame on either side.
        RoundedRectangle(cr, 5.5, 11, 5, 2, 1);
        RoundedRectangle(cr, 12, 11, 6.5, 2, 1);
        RoundedRectangle(cr, 5.5, 15, 8, 2, 1);
        RoundedRectangle(cr, 15, 15, 3.5, 2, 1);
        cairo_fill(cr);
        break;
    case Icon::SliderThumb:
        // The disc fills 14 of the 24 units, so a 24-point image shows a 14-point thumb inside a
        // clear margin.
        cairo_arc(cr, 12, 12, 7, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
}

} // namespace

std::shared_ptr<ui::Image> PlayerIcons::Image(Icon icon, double points)
{
    static std::map<std::pair<Icon, double>, std::shared_ptr<ui::Image>> cache;
    // Creates an empty entry on a miss, and the reference is filled in at the end. The size is
    // compared exactly, so nearly equal sizes get separate images.
    auto& cached = cache[{icon, points}];
    if (cached)
        return cached;
    // 24 points become 72 pixels, drawn at a scale of 3. The minimum of 1 keeps a zero size from
    // producing an empty bitmap.
    const int side = std::max(1, int(std::lround(points * kPixelsPerPoint)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, side / 24.0, side / 24.0);
    Draw(cr, icon);
    cairo_destroy(cr);
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint32_t> pixels(std::size_t(side) * side);
    // Copied row by row because the surface's stride may be wider than side * 4 bytes. The copy
    // must finish before the surface is destroyed, since data points into it.
    for (int y = 0; y < side; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * side, data + std::size_t(y) * stride,
                    std::size_t(side) * 4);
    cairo_surface_destroy(surface);
    cached = std::make_shared<ui::Image>(side, side, std::move(pixels), kPixelsPerPoint);
    return cached;
}

} // namespace tavlo::player
