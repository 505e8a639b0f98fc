/*
 * Paints the playlist background, its icon and the empty poster into cairo images in memory and
 * checks single pixels against expected colours. Canvas supplies the image and turns its pixels
 * back into plain colours, so the tests can compare them with the drawings' own constants. The
 * resize arithmetic is tested alone first, and later tests rely on it to work out where a scaled
 * drawing must lie. The view tests at the end cover repainting and the fit into the view's bounds.
 */
#include "app/shell/drawings/DrawingColors.h"
#include "app/shell/drawings/DrawingResizeMode.h"
#include "app/shell/drawings/EmptyPoster.h"
#include "app/shell/drawings/EmptyPosterView.h"
#include "app/shell/drawings/PlaylistBackground.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace tavlo::shell {
namespace {

// An image the drawings paint into, read back pixel by pixel as straight (unpremultiplied) RGBA.
class Canvas {
public:
    // A new image surface starts fully transparent, so alpha 0 later means that nothing was
    // painted there.
    Canvas(int width, int height)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          cr_(cairo_create(surface_))
    {}
    ~Canvas()
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    cairo_t* Context() const { return cr_; }
    ui::Color At(int x, int y) const
    {
        // Cairo may hold back drawing, and the flush brings it into memory before the bytes are
        // read.
        cairo_surface_flush(surface_);
        // Rows are a stride apart, counted in bytes, which may be more than four times the width.
        const auto* row = cairo_image_surface_get_data(surface_) +
                          std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface_);
        // Read as a whole number in native byte order, the pixel has alpha in its top byte on
        // every machine.
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        const double a = double(pixel >> 24) / 255;
        // Without this the division by alpha below would be zero by zero.
        if (a == 0)
            return ui::Color::clear();
        // Cairo stores colours multiplied by alpha. Half-transparent white is 0x80808080: 128 /
        // 255 divided by an alpha of 128 / 255 gives 1 again.
        const auto channel = [&](int shift) { return double((pixel >> shift) & 0xff) / 255 / a; };
        return {channel(16), channel(8), channel(0), a};
    }
    // The right and bottom edges are excluded. Unpainted pixels don't count because of their
    // alpha, and red alone is enough to tell dark text from the grey sheet.
    bool AnyDarkIn(int x0, int y0, int x1, int y1) const
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (const auto c = At(x, y); c.alpha > 0.5 && c.red < 0.4)
                    return true;
        return false;
    }

private:
    // Declared before the context because members are initialised in this order, and the context
    // is created from the surface.
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The default tolerance is about 7 of 255 steps, room for 8-bit rounding and smoothed edges. Pure
// arithmetic passes a far smaller one.
void ExpectColorNear(ui::Color actual, ui::Color expected, double tolerance = 0.03)
{
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

// A scale or offset left on the context would displace whatever the caller paints next.
void ExpectIdentityMatrix(cairo_t* cr)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    EXPECT_DOUBLE_EQ(matrix.xx, 1);
    EXPECT_DOUBLE_EQ(matrix.yy, 1);
    EXPECT_DOUBLE_EQ(matrix.xy, 0);
    EXPECT_DOUBLE_EQ(matrix.x0, 0);
    EXPECT_DOUBLE_EQ(matrix.y0, 0);
}

struct ResizeCase {
    const char* name;
    DrawingResizeMode mode;
    ui::Rect canvas;
    ui::Rect target;
    ui::Rect expected;
};

TEST(DrawingResizeMode, FitsTheCanvasAsEachModeSays)
{
    const ui::Rect poster{0, 0, 610, 914};
    const ui::Rect background{0, 0, 240, 120};
    // Fit takes the smaller scale: 305 / 914 is 0.3337, so the poster is 203.56 wide and starts at
    // (305 - 203.56) / 2 = 50.72. Fill takes the larger: 100 / 120 makes the background 200 wide,
    // starting at -50. Centre doesn't scale, hence (100 - 240) / 2 = -70. An empty target gives
    // the canvas back, even when stretching.
    const ResizeCase cases[] = {
        {"fit poster in square",
         DrawingResizeMode::AspectFit,
         poster,
         {0, 0, 305, 305},
         {50.7221, 0, 203.5558, 305}},
        {"fill background in square",
         DrawingResizeMode::AspectFill,
         background,
         {0, 0, 100, 100},
         {-50, 0, 200, 100}},
        {"stretch gives the target",
         DrawingResizeMode::Stretch,
         background,
         {10, 20, 100, 100},
         {10, 20, 100, 100}},
        {"centre keeps the size",
         DrawingResizeMode::Center,
         background,
         {0, 0, 100, 100},
         {-70, -10, 240, 120}},
        {"fit in an offset target is centred there",
         DrawingResizeMode::AspectFit,
         background,
         {100, 50, 480, 120},
         {220, 50, 240, 120}},
        {"target equal to the canvas", DrawingResizeMode::AspectFill, background, background,
         background},
        {"empty target", DrawingResizeMode::Stretch, poster, {}, poster},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::Rect r = ApplyResizeMode(c.mode, c.canvas, c.target);
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
    }
}

TEST(PlaylistBackground, BlendsEveryComponentLinearly)
{
    // The fraction is the weight of the second colour.
    ExpectColorNear(
        PlaylistBackground::BlendColor(PlaylistBackground::kRed, 0.5, ui::Color::white()),
        {1, 0.5, 0.5, 1}, 1e-9);
    // Alpha is blended like the other components.
    ExpectColorNear(PlaylistBackground::BlendColor({0, 0, 0, 0}, 0.25, {1, 1, 1, 1}),
                    {0.25, 0.25, 0.25, 0.25}, 1e-9);
}

// By the formula below, the four sampled points lie at about t = 0.01, 0.52, 0.99 and 0.80.
TEST(PlaylistBackground, RunsFromTheStartColourThroughYellowToLightRed)
{
    Canvas canvas(240, 120);
    PlaylistBackground::DrawPlaylistBackground(canvas.Context());
    ExpectIdentityMatrix(canvas.Context());
    // Positions along the diagonal gradient: t = ((x - 28) + (y + 32)) / 364.
    ExpectColorNear(canvas.At(0, 0), kGradientStartColor, 0.04);
    ExpectColorNear(canvas.At(120, 65), PlaylistBackground::kYellow, 0.03);
    ExpectColorNear(canvas.At(239, 119), {1, 0.48, 0.48, 1}, 0.04);
    // Between the yellow and red stops the colour is the blend at the 0.80 stop.
    ExpectColorNear(
        canvas.At(200, 87),
        PlaylistBackground::BlendColor(PlaylistBackground::kYellow, 0.5, PlaylistBackground::kRed),
        0.06);
}

TEST(PlaylistBackground, IsFittedAndCentredInAWiderTarget)
{
    // The height already fits, so the scale is 1 and the drawing covers x from 120 to 360. The
    // pixels at 100 and 380 lie on either side of it, and 121 is its second column.
    Canvas canvas(480, 120);
    PlaylistBackground::DrawPlaylistBackground(canvas.Context(), DrawingResizeMode::AspectFit,
                                               {0, 0, 480, 120});
    EXPECT_EQ(canvas.At(100, 60).alpha, 0);
    EXPECT_EQ(canvas.At(380, 60).alpha, 0);
    ExpectColorNear(canvas.At(121, 1), kGradientStartColor, 0.05);
}

TEST(PlaylistBackground, IconIsARingAroundATrianglePointingRight)
{
    Canvas canvas(55, 55);
    PlaylistBackground::DrawPlaylistIcon(canvas.Context(), ui::Color::white(), 2);
    ExpectIdentityMatrix(canvas.Context());
    // The ring's limit is lower than the triangle's because a thin line may cover its pixels only
    // in part.
    EXPECT_GT(canvas.At(28, 5).alpha, 0.4) << "top of the ring";
    EXPECT_GT(canvas.At(49, 27).alpha, 0.4) << "right of the ring";
    EXPECT_GT(canvas.At(37, 27).alpha, 0.9) << "near the apex";
    EXPECT_GT(canvas.At(23, 18).alpha, 0.9) << "upper end of the base";
    EXPECT_EQ(canvas.At(19, 27).alpha, 0) << "left of the base";
    EXPECT_EQ(canvas.At(42, 27).alpha, 0) << "right of the apex";
    EXPECT_EQ(canvas.At(28, 12).alpha, 0) << "inside the ring above the triangle";
}

TEST(PlaylistBackground, IconTakesTheGivenColourAndScalesToItsTarget)
{
    Canvas canvas(110, 110);
    PlaylistBackground::DrawPlaylistIcon(canvas.Context(), DrawingResizeMode::AspectFit,
                                         ui::Color::systemRed(), {0, 0, 110, 110}, 2);
    // The target doubles the 55-pixel icon, so (76, 54) is the icon's (38, 27) inside the
    // triangle, and (38, 54) is its (19, 27) left of the base.
    ExpectColorNear(canvas.At(76, 54), ui::Color::systemRed());
    EXPECT_EQ(canvas.At(38, 54).alpha, 0);
}

TEST(EmptyPoster, FillsTheSheetGreyAndWritesTheTextAcrossIt)
{
    Canvas canvas(610, 914);
    EmptyPoster::DrawEmptyPoster(canvas.Context(), "No poster");
    ExpectIdentityMatrix(canvas.Context());
    ExpectColorNear(canvas.At(3, 3), EmptyPoster::kSheetColor, 0.01);
    ExpectColorNear(canvas.At(606, 910), EmptyPoster::kSheetColor, 0.01);
    EXPECT_TRUE(canvas.AnyDarkIn(200, 350, 410, 560)) << "the text near the centre";
}

TEST(EmptyPoster, WithoutTextIsABareSheet)
{
    // Exactly half of the 610 x 914 sheet, so the poster fills the canvas.
    Canvas canvas(305, 457);
    EmptyPoster::DrawEmptyPoster(canvas.Context(), DrawingResizeMode::AspectFit, "",
                                 {0, 0, 305, 457});
    EXPECT_FALSE(canvas.AnyDarkIn(0, 0, 305, 457));
}

TEST(EmptyPoster, ClipsTextBeyondItsRotatedBox)
{
    std::string text;
    // Makes 840 characters, far more than the box can show.
    for (int i = 0; i < 60; ++i)
        text += "Endless words ";
    Canvas canvas(610, 914);
    EmptyPoster::DrawEmptyPoster(canvas.Context(), text);
    // Proves that text was drawn at all, since the two checks for bare bands would also pass on an
    // empty sheet.
    EXPECT_TRUE(canvas.AnyDarkIn(250, 400, 360, 510));
    // The rotated box reaches from y = 152 to y = 762 on the canvas.
    EXPECT_FALSE(canvas.AnyDarkIn(0, 0, 610, 140));
    EXPECT_FALSE(canvas.AnyDarkIn(0, 775, 610, 914));
}

TEST(EmptyPosterView, RepaintsOnEverySetOfItsText)
{
    EmptyPosterView view;
    view.setFrame({0, 0, 61, 91});
    // Clears what the set-up left behind, so that damage seen afterwards comes from setting the
    // text.
    view.takeDamage();
    view.SetPosterText(std::string("Film"));
    EXPECT_TRUE(view.hasDamage());
    view.takeDamage();
    view.SetPosterText(std::string("Film"));
    EXPECT_TRUE(view.hasDamage()) << "the same text still repaints";
    EXPECT_EQ(view.PosterText(), std::optional<std::string>("Film"));
}

TEST(EmptyPosterView, DrawsThePosterFittedIntoItsBounds)
{
    EmptyPosterView view;
    view.setFrame({0, 0, 200, 200});
    Canvas canvas(200, 200);
    view.drawRect(canvas.Context(), view.bounds());
    // The scale is 200 / 914, which makes the poster about 133 wide, from x = 33 to 167.
    EXPECT_EQ(canvas.At(10, 100).alpha, 0) << "left of the fitted poster";
    ExpectColorNear(canvas.At(100, 5), EmptyPoster::kSheetColor, 0.01);
}

} // namespace
} // namespace tavlo::shell
