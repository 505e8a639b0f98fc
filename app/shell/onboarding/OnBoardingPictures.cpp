/*
 * Paints the first-run pictures with cairo. DrawPicture prepares a scaled surface, runs the
 * painter it is given and copies the result into a ui::Image; AddPlaylist and ContentKinds supply
 * the painters, which lay down the gradient first and draw their symbol over it.
 */
#include "app/shell/onboarding/OnBoardingPictures.h"

#include "app/shell/drawings/PlaylistBackground.h"
#include "app/shell/screens/ShellIcons.h"
#include "platform/ui/ImageView.h"

#include <cairo.h>

#include <cstring>
#include <functional>
#include <numbers>
#include <string>

namespace tavlo::shell {
namespace {

constexpr double kPictureScale = 2;

std::shared_ptr<ui::Image> DrawPicture(const std::function<void(cairo_t*)>& paint)
{
    // 240 by 120 points at scale 2 make 480 by 240 pixels.
    const int width = int(OnBoardingPictures::kSize.width * kPictureScale);
    const int height = int(OnBoardingPictures::kSize.height * kPictureScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // From here on painters work in points, so their coordinates stay within kSize whatever the
    // scale.
    cairo_scale(cr, kPictureScale, kPictureScale);
    paint(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before the pixels are read directly.
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row because cairo's stride is in bytes and may include padding, while the
    // vector is packed: 480 pixels take 1920 bytes a row.
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[std::size_t(y) * std::size_t(width)], data + std::size_t(y) * stride,
                    std::size_t(width) * 4);
    // The pixel pointer belongs to the surface, so this has to wait until the copy is done.
    cairo_surface_destroy(surface);
    return std::make_shared<ui::Image>(width, height, std::move(pixels), kPictureScale);
}

const ui::Rect kPictureCanvas{{0, 0}, OnBoardingPictures::kSize};

void PaintTileGradient(cairo_t* cr)
{
    PlaylistBackground::DrawPlaylistBackground(cr, DrawingResizeMode::Stretch, kPictureCanvas);
}

} // namespace

std::shared_ptr<ui::Image> OnBoardingPictures::AddPlaylist()
{
    return DrawPicture([](cairo_t* cr) {
        PaintTileGradient(cr);
        const double cx = kSize.width / 2, cy = kSize.height / 2, radius = 30, arm = 14;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // With a current point left over, cairo_arc would first draw a line from it to the ring.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        // The bars cross at (120, 60) and reach 14 points each way, well inside the ring of radius
        // 30.
        cairo_move_to(cr, cx - arm, cy);
        cairo_line_to(cr, cx + arm, cy);
        cairo_move_to(cr, cx, cy - arm);
        cairo_line_to(cr, cx, cy + arm);
        cairo_stroke(cr);
    });
}

std::vector<std::shared_ptr<ui::Image>> OnBoardingPictures::ContentKinds()
{
    std::vector<std::shared_ptr<ui::Image>> pictures;
    for (const char* name : {"tab-live", "tab-films", "tab-series"}) {
        const auto icon = ShellIcons::Named(name, 64);
        // Capturing the icon by reference works because DrawPicture runs the painter before it
        // returns.
        pictures.push_back(DrawPicture([&](cairo_t* cr) {
            PaintTileGradient(cr);
            const double side = 64;
            ui::DrawImage(cr, *icon,
                          {(kSize.width - side) / 2, (kSize.height - side) / 2, side, side},
                          ui::Color::white());
        }));
    }
    return pictures;
}

} // namespace tavlo::shell
