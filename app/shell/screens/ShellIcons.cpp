/*
 * Draws an icon by name with Cairo and returns it as a white bitmap on a transparent ground. Named
 * sets up the surface, scale, colour and stroke style, then runs the drawing that the table holds
 * for the name, or a dot. The drawings rely on that setup and only lay down paths in 24-unit
 * coordinates, each ending in a stroke or fill so that no path is left over. The pixels are copied
 * out before the surface goes.
 */
#include "app/shell/screens/ShellIcons.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace tavlo::shell {
namespace {

constexpr double kPi = std::numbers::pi;

// Each icon is drawn on a 24 x 24 canvas with white strokes 1.8 points wide.
using Drawing = std::function<void(cairo_t*)>;

// Adds the outline to the path only; the caller strokes or fills it. Cairo joins the four corner
// arcs with straight lines, which form the sides. y grows downwards, so rising angles run
// clockwise from the top right corner. r must be at most half of w and of h, or the corners
// overlap.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Keeps Cairo from drawing a line from an earlier current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Television(cairo_t* cr)
{
    RoundedRect(cr, 2.5, 5.5, 19, 13, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 8, 21);
    cairo_line_to(cr, 16, 21);
    cairo_stroke(cr);
    cairo_move_to(cr, 8.5, 1.5);
    cairo_line_to(cr, 12, 5);
    cairo_line_to(cr, 15.5, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 9);
    cairo_line_to(cr, 15, 12);
    cairo_line_to(cr, 10, 15);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Film(cairo_t* cr)
{
    RoundedRect(cr, 3, 3, 18, 18, 2.5);
    cairo_stroke(cr);
    for (double x : {7.0, 17.0}) {
        cairo_move_to(cr, x, 3);
        cairo_line_to(cr, x, 21);
    }
    cairo_stroke(cr);
    for (double y : {7.0, 12.0, 17.0}) {
        cairo_move_to(cr, 3, y);
        cairo_line_to(cr, 7, y);
        cairo_move_to(cr, 17, y);
        cairo_line_to(cr, 21, y);
    }
    cairo_stroke(cr);
}

void Guide(cairo_t* cr)
{
    RoundedRect(cr, 3, 4.5, 18, 16.5, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 3, 9.5);
    cairo_line_to(cr, 21, 9.5);
    cairo_move_to(cr, 8, 2.5);
    cairo_line_to(cr, 8, 6.5);
    cairo_move_to(cr, 16, 2.5);
    cairo_line_to(cr, 16, 6.5);
    cairo_stroke(cr);
    for (double y : {13.0, 17.0})
        for (double x : {7.0, 12.0, 17.0}) {
            // Filling each dot at once clears the path; otherwise a line would join it to the next
            // arc.
            cairo_arc(cr, x, y, 1.1, 0, 2 * kPi);
            cairo_fill(cr);
        }
}

void Series(cairo_t* cr)
{
    RoundedRect(cr, 2.5, 8, 16, 13, 2.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 5.5, 5);
    cairo_line_to(cr, 19.5, 5);
    // The arc starts at (19.5, 5), where the line ended, and finishes at (21.7, 7.2), straight
    // above the next line's end, so the outline turns the corner without a gap.
    cairo_arc(cr, 19.5, 7.2, 2.2, -kPi / 2, 0);
    cairo_line_to(cr, 21.7, 18);
    cairo_stroke(cr);
    cairo_move_to(cr, 8.5, 11.5);
    cairo_line_to(cr, 13.5, 14.5);
    cairo_line_to(cr, 8.5, 17.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Download(cairo_t* cr)
{
    cairo_move_to(cr, 12, 3);
    cairo_line_to(cr, 12, 15);
    cairo_move_to(cr, 7, 10.5);
    cairo_line_to(cr, 12, 15.5);
    cairo_line_to(cr, 17, 10.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 3.5, 15);
    cairo_line_to(cr, 3.5, 20.5);
    cairo_line_to(cr, 20.5, 20.5);
    cairo_line_to(cr, 20.5, 15);
    cairo_stroke(cr);
}

void Gear(cairo_t* cr)
{
    const int teeth = 8;
    // Each pass adds one flat: even passes a tooth tip at radius 9.5, odd ones a gap at 7.3.
    // Passes are 22.5 degrees apart and a flat spans 11.25, so pass 0 runs from -11.25 to 0 and
    // pass 1 from 11.25 to 22.5; the line between them is the tooth's flank. Sixteen passes close
    // the circle.
    for (int i = 0; i < teeth * 2; ++i) {
        const double angle = i * kPi / teeth - kPi / (teeth * 2);
        const double radius = (i % 2 == 0) ? 9.5 : 7.3;
        const double x = 12 + radius * std::cos(angle);
        const double y = 12 + radius * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        const double next = angle + kPi / teeth * 0.5;
        cairo_line_to(cr, 12 + radius * std::cos(next), 12 + radius * std::sin(next));
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_arc(cr, 12, 12, 3, 0, 2 * kPi);
    cairo_stroke(cr);
}

void MenuButton(cairo_t* cr)
{
    for (double y : {6.0, 12.0, 18.0}) {
        cairo_move_to(cr, 3.5, y);
        cairo_line_to(cr, 20.5, y);
    }
    cairo_stroke(cr);
}

void Clock(cairo_t* cr)
{
    cairo_arc(cr, 12, 12, 9, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, 12, 7);
    cairo_line_to(cr, 12, 12);
    cairo_line_to(cr, 15.5, 14);
    cairo_stroke(cr);
}

void Waves(cairo_t* cr)
{
    cairo_arc(cr, 12, 17, 1.6, 0, 2 * kPi);
    cairo_fill(cr);
    for (double radius : {5.0, 9.0}) {
        cairo_new_sub_path(cr);
        // From -144 to -36 degrees, over the top since y grows downwards: the outer arc peaks at y
        // = 17 - 9 = 8.
        cairo_arc(cr, 12, 17, radius, -kPi * 0.8, -kPi * 0.2);
        cairo_stroke(cr);
    }
}

void Heart(cairo_t* cr)
{
    cairo_move_to(cr, 12, 20);
    // The right half mirrors the left about x = 12, each x becoming 24 - x, as with 4.5 and 19.5.
    // Change both halves together.
    cairo_curve_to(cr, 4, 14.5, 2.5, 10, 4.5, 6.8);
    cairo_curve_to(cr, 6.8, 3.5, 10.6, 4, 12, 7.2);
    cairo_curve_to(cr, 13.4, 4, 17.2, 3.5, 19.5, 6.8);
    cairo_curve_to(cr, 21.5, 10, 20, 14.5, 12, 20);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void Bubble(cairo_t* cr)
{
    RoundedRect(cr, 3, 4, 18, 13, 3.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 8, 17);
    cairo_line_to(cr, 7, 21);
    cairo_line_to(cr, 12, 17);
    cairo_stroke(cr);
    for (double x : {8.0, 12.0, 16.0}) {
        cairo_arc(cr, x, 10.5, 1.1, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void Dot(cairo_t* cr)
{
    cairo_arc(cr, 12, 12, 4, 0, 2 * kPi);
    cairo_fill(cr);
}

const std::map<std::string, Drawing>& Drawings()
{
    static const std::map<std::string, Drawing> drawings{
        {"menu-live", Television},
        {"tab-live", Television},
        {"menu-films", Film},
        {"tab-films", Film},
        {"menu-third", Guide},
        {"menu-series", Series},
        {"tab-series", Series},
        {"menu-downloads", Download},
        {"menu-settings", Gear},
        {"menu-button", MenuButton},
        {"menu-recents", Clock},
        {"settings-recents", Clock},
        {"settings-downloads", Download},
        {"settings-guide", Guide},
        {"settings-streaming", Waves},
        {"settings-social", Heart},
        {"settings-support", Bubble},
    };
    return drawings;
}

} // namespace

std::shared_ptr<ui::Image> ShellIcons::Named(const std::string& name, double pointSize)
{
    const double scale = 3;
    // Rounded up to whole pixels: 26 points give 78, and the canvas is then scaled by 78 / 24 =
    // 3.25, so the 1.8 stroke comes out 5.85 pixels wide.
    const int side = int(std::ceil(pointSize * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, side / 24.0, side / 24.0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const auto& drawings = Drawings();
    const auto found = drawings.find(name);
    (found != drawings.end() ? found->second : Drawing(Dot))(cr);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);

    std::vector<std::uint32_t> pixels(std::size_t(side) * side);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo's rows may be padded, so each is copied from its own stride offset into the tightly
    // packed vector.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < side; ++y)
        std::memcpy(&pixels[std::size_t(y) * side], data + std::ptrdiff_t(y) * stride,
                    std::size_t(side) * 4);
    // The pixel data belongs to the surface, so this must follow the copy.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return std::make_shared<ui::Image>(side, side, std::move(pixels), scale);
}

} // namespace tavlo::shell
