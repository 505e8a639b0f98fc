/*
 * Draws small view trees and checks single surface pixels, along with the renderer's counts of
 * drawn views, kept images and blurs. One table of scenes feeds two tests: the first compares
 * worked-out probe pixels, the second compares direct drawing with drawing from kept images.
 * Several later tests change a tree between renders of one renderer, because damage, kept images
 * and kept blurs only show across frames. Frames are in points and in the parent's coordinates,
 * while probes are surface pixels, so a probe's place is the sum of the origins up to the root,
 * times the scale.
 */
#include "platform/render/Renderer.h"
#include "platform/render/RasterCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "testing/TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>

namespace tavlo::render {
namespace {

using ui::Color;
using ui::Rect;
using ui::View;

// Signed channels, so that the difference of two of them can go below zero before `std::abs` is
// taken.
struct Argb {
    int a, r, g, b;
};

// Takes the bytes from the top down: 0xff804020 gives a 255, r 128, g 64, b 32. The values stay
// premultiplied, as the surface holds them.
Argb Split(std::uint32_t v)
{
    return {int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
}

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 3)
{
    // The tolerance holds for each channel by itself, alpha included, and is not a sum: with 3, a
    // pixel off by 3 in all four channels still passes, while one off by 4 in a single channel
    // fails.
    const Argb a = Split(actual), e = Split(expected);
    if (std::abs(a.a - e.a) <= tolerance && std::abs(a.r - e.r) <= tolerance &&
        std::abs(a.g - e.g) <= tolerance && std::abs(a.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "0x" << actual << " != 0x" << expected;
}

// Passing `std::nullopt` gives a view without a background, used where a view should only hold or
// place others and let what lies behind show.
std::shared_ptr<View> Box(Rect frame, std::optional<Color> color)
{
    auto v = std::make_shared<View>(frame);
    v->setBackgroundColor(color);
    return v;
}

// A place in surface pixels, not points: at scale 2 the point (10, 10) is the pixel (20, 20).
struct Probe {
    int x, y;
    std::uint32_t argb;
};

struct SceneCase {
    // Becomes the last part of the generated test's name, so it must be unique in the table and
    // hold only letters, digits and underscores. The rasterizing test also picks out one scene by
    // this name.
    const char* name;
    double scale;
    // Fills a root that the test made, a white 100 x 100 view. It is called once for each tree
    // needed, so it must make new views on each call and not share them between trees.
    std::function<void(View& root)> build;
    std::vector<Probe> probes;
};

class Scenes : public ::testing::TestWithParam<SceneCase> {};

// The scene is built before the renderer exists, so the single render is a first one and draws the
// whole surface, whatever damage the building left.
TEST_P(Scenes, PixelsMatchProbes)
{
    const auto& c = GetParam();
    auto root = Box({0, 0, 100, 100}, Color::white());
    c.build(*root);
    Renderer renderer(root->bounds().size, c.scale);
    renderer.render(*root);
    for (const auto& p : c.probes)
        EXPECT_TRUE(Near(renderer.pixelAt(p.x, p.y), p.argb)) << "at " << p.x << "," << p.y;
}

const std::uint32_t kWhite = 0xffffffff, kRed = 0xffff0000, kBlue = 0xff0000ff, kBlack = 0xff000000;

// Both `TEST_P` bodies of the `Scenes` fixture run over this table. A scene added here is
// therefore also drawn with its views rasterized, and has to be skipped there if its views draw
// outside their bounds.
INSTANTIATE_TEST_SUITE_P(
    Table, Scenes,
    ::testing::Values(
        SceneCase{"Background",
                  1,
                  [](View& r) {
                      r.addSubview(Box({10, 10, 20, 20}, Color::rgba(1, 0, 0)));
                  },
                  {{15, 15, kRed}, {9, 15, kWhite}, {30, 30, kWhite}}},
        SceneCase{"DoubleScale",
                  2,
                  [](View& r) {
                      // Points 10 to 30 become pixels 20 to 60, so 21 and 59 lie just inside the
                      // box and 19 and 61 just outside.
                      r.addSubview(Box({10, 10, 20, 20}, Color::rgba(1, 0, 0)));
                  },
                  {{21, 21, kRed}, {19, 21, kWhite}, {59, 59, kRed}, {61, 61, kWhite}}},
        SceneCase{"RoundedCorners",
                  1,
                  [](View& r) {
                      auto v = Box({0, 0, 40, 40}, Color::rgba(0, 0, 1));
                      // A radius of half the side turns the box into a circle around (20, 20). The
                      // pixel (1, 1) is about 26 away from the centre and stays white; (20, 1) is
                      // about 19 away and is blue.
                      v->layer().setCornerRadius(20);
                      r.addSubview(v);
                  },
                  {{1, 1, kWhite}, {20, 20, kBlue}, {38, 38, kWhite}, {20, 1, kBlue}}},
        SceneCase{"MaskedCorners",
                  1,
                  [](View& r) {
                      auto v = Box({0, 0, 40, 40}, Color::rgba(0, 0, 1));
                      v->layer().setCornerRadius(20);
                      // Only the corner at the smallest x and y stays round. The other two probes
                      // sit in corners that would be white if the radius applied to them as well.
                      v->layer().setMaskedCorners(unsigned(ui::CornerMask::MinXMinY));
                      r.addSubview(v);
                  },
                  {{1, 1, kWhite}, {38, 38, kBlue}, {38, 1, kBlue}}},
        SceneCase{"Border",
                  1,
                  [](View& r) {
                      auto v = Box({10, 10, 40, 40}, Color::white());
                      // The border lies inside the frame: with the frame from 10 to 50 it takes 10
                      // to 14 and 46 to 50. So 11 and 48 are black, and 15 is already the white
                      // background.
                      v->layer().setBorderWidth(4);
                      v->layer().setBorderColor(Color::black());
                      r.addSubview(v);
                  },
                  {{11, 30, kBlack}, {48, 30, kBlack}, {30, 30, kWhite}, {15, 30, kWhite}}},
        SceneCase{"HalfAlpha",
                  1,
                  [](View& r) {
                      auto v = Box({0, 0, 50, 50}, Color::black());
                      v->setAlpha(0.5);
                      r.addSubview(v);
                  },
                  {{25, 25, 0xff808080}}},
        SceneCase{"ClipsChildren",
                  1,
                  [](View& r) {
                      auto parent = Box({10, 10, 20, 20}, Color::rgba(0, 0, 1));
                      parent->setClipsToBounds(true);
                      // The child's frame counts from the parent's origin, so it spans 20 to 60 in
                      // the root, while the parent ends at 30. At 25 the child shows, at 35 it is
                      // cut off.
                      parent->addSubview(Box({10, 10, 40, 40}, Color::rgba(1, 0, 0)));
                      r.addSubview(parent);
                  },
                  {{25, 25, kRed}, {15, 15, kBlue}, {35, 35, kWhite}}},
        SceneCase{"UnclippedChildrenOverflow",
                  1,
                  [](View& r) {
                      auto parent = Box({10, 10, 20, 20}, Color::rgba(0, 0, 1));
                      parent->addSubview(Box({10, 10, 40, 40}, Color::rgba(1, 0, 0)));
                      r.addSubview(parent);
                  },
                  {{35, 35, kRed}}},
        SceneCase{"ScaledTransform",
                  1,
                  [](View& r) {
                      auto v = Box({40, 40, 20, 20}, Color::rgba(1, 0, 0));
                      // The scale works about the view's centre (50, 50), so the box grows from 40
                      // to 60 into 30 to 70, evenly on both sides.
                      v->setTransform(ui::AffineTransform::scale(2, 2));
                      r.addSubview(v);
                  },
                  {{31, 31, kRed}, {68, 68, kRed}, {28, 50, kWhite}}},
        SceneCase{"ScrolledBounds",
                  1,
                  [](View& r) {
                      auto parent = Box({0, 0, 100, 100}, std::nullopt);
                      parent->addSubview(Box({0, 50, 10, 10}, Color::rgba(1, 0, 0)));
                      // Moving the bounds origin to y = 40 shifts the content up by 40: the child
                      // at 50 appears at 10. The second probe, at y = 55, is where it would be
                      // without the shift.
                      parent->setBounds({0, 40, 100, 100});
                      r.addSubview(parent);
                  },
                  {{5, 15, kRed}, {5, 55, kWhite}}},
        SceneCase{"Gradient",
                  1,
                  [](View& r) {
                      auto v = Box({0, 0, 100, 100}, std::nullopt);
                      auto g = std::make_shared<ui::GradientLayer>();
                      g->setFrame({0, 0, 100, 100});
                      // The colours run from top to bottom and are sampled at pixel centres. Row 0
                      // is 0.5 of 100 points down, so red is 0.995 x 255, about 0xfe, and blue
                      // about 0x01, not the pure end colours.
                      g->setColors({Color::rgba(1, 0, 0), Color::rgba(0, 0, 1)});
                      v->layer().addSublayer(g);
                      r.addSubview(v);
                  },
                  {{50, 0, 0xfffe0001}, {50, 99, 0xff0100fe}, {50, 50, 0xff7f0080}}},
        SceneCase{"Shape",
                  1,
                  [](View& r) {
                      auto v = Box({0, 0, 100, 100}, std::nullopt);
                      auto s = std::make_shared<ui::ShapeLayer>();
                      s->setFrame({0, 0, 100, 100});
                      // The pixel (22, 22) is inside the ellipse's bounding box but about 39 from
                      // its centre, beyond the radius of 30, so a shape filled as a plain
                      // rectangle would fail.
                      s->setPath(ui::Path::ellipse({20, 20, 60, 60}));
                      s->setFillColor(Color::rgba(0, 0, 1));
                      v->layer().addSublayer(s);
                      r.addSubview(v);
                  },
                  {{50, 50, kBlue}, {22, 22, kWhite}}},
        SceneCase{"Shadow",
                  1,
                  [](View& r) {
                      auto v = Box({20, 20, 40, 40}, Color::white());
                      v->layer().setShadowOpacity(1);
                      v->layer().setShadowRadius(2);
                      // The shadow is the box moved 10 down, from y 30 to 70, with a blur of only
                      // 2. At y = 65 it shows below the box, at 85 it has ended, and at 40 the box
                      // itself covers it.
                      v->layer().setShadowOffset({0, 10});
                      r.addSubview(v);
                  },
                  {{40, 65, kBlack}, {40, 85, kWhite}, {40, 40, kWhite}}},
        SceneCase{"MaskLayer",
                  1,
                  [](View& r) {
                      auto v = Box({0, 0, 100, 100}, Color::rgba(1, 0, 0));
                      auto mask = std::make_shared<ui::Layer>();
                      // The mask decides where the view shows, not in which colour: under the
                      // black left half the view is still red, and past x = 50, where the mask has
                      // nothing, the white root shows.
                      mask->setFrame({0, 0, 50, 100});
                      mask->setBackgroundColor(Color::black());
                      v->layer().setMask(mask);
                      r.addSubview(v);
                  },
                  {{25, 50, kRed}, {75, 50, kWhite}}},
        SceneCase{"HiddenViewsDoNotDraw",
                  1,
                  [](View& r) {
                      auto v = Box({0, 0, 100, 100}, Color::rgba(1, 0, 0));
                      v->setHidden(true);
                      r.addSubview(v);
                  },
                  {{50, 50, kWhite}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every pixel of two renderers' surfaces, within `tolerance` per channel.
::testing::AssertionResult SamePixels(const Renderer& actual, const Renderer& expected,
                                      int tolerance = 1)
{
    // Walks the size of `expected`, so `actual` must be at least as large. Stops at the first
    // pixel that differs and names it.
    for (int y = 0; y < expected.pixelHeight(); ++y)
        for (int x = 0; x < expected.pixelWidth(); ++x)
            if (!Near(actual.pixelAt(x, y), expected.pixelAt(x, y), tolerance))
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << ": " << std::hex << actual.pixelAt(x, y)
                       << " != " << expected.pixelAt(x, y);
    return ::testing::AssertionSuccess();
}

// Kept images draw what the views themselves draw, in every scene whose views stay inside
// their bounds (a rasterized view draws nothing outside them: tested below).
TEST_P(Scenes, RasterizedViewsDrawTheSamePixels)
{
    const auto& c = GetParam();
    if (std::string(c.name) == "UnclippedChildrenOverflow")
        GTEST_SKIP() << "a rasterized view draws nothing outside its bounds";
    auto direct = Box({0, 0, 100, 100}, Color::white());
    c.build(*direct);
    // The scene is built a second time instead of marking the first tree, so that the two
    // renderers do not share views or their damage.
    auto rasterized = Box({0, 0, 100, 100}, Color::white());
    c.build(*rasterized);
    // Only the root's direct subviews are marked; what lies deeper is drawn into their images.
    for (const auto& view : rasterized->subviews())
        view->layer().setShouldRasterize(true);
    Renderer expected(direct->bounds().size, c.scale);
    expected.render(*direct);
    Renderer actual(rasterized->bounds().size, c.scale);
    actual.render(*rasterized);
    EXPECT_TRUE(SamePixels(actual, expected));
    // Drawn again from the kept images: still the same.
    actual.renderAll(*rasterized);
    EXPECT_TRUE(SamePixels(actual, expected));
}

// A cell-like view: a background, a label and a coloured mark inside.
struct RasterScene {
    std::shared_ptr<View> root = Box({0, 0, 200, 100}, Color::white());
    std::shared_ptr<View> cell = Box({10, 10, 80, 40}, Color::rgba(0.9, 0.9, 0.9));
    std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>("Programme");
    // In the root the mark covers x 70 to 80 and y 20 to 30, which is why the tests below probe
    // (75, 25).
    std::shared_ptr<View> mark = Box({60, 10, 10, 10}, Color::rgba(1, 0, 0));
    RasterScene()
    {
        label->setFrame({4, 20, 72, 16});
        label->setTextColor(Color::black());
        cell->addSubview(label);
        cell->addSubview(mark);
        cell->layer().setShouldRasterize(true);
        root->addSubview(cell);
    }
};

TEST(Renderer, ARasterizedViewIsDrawnOnceAndReusedWhileItMoves)
{
    RasterScene scene;
    Renderer renderer({200, 100}, 1);
    renderer.render(*scene.root);
    EXPECT_EQ(renderer.rasterCache().drawnCount(), 1u);
    EXPECT_TRUE(Near(renderer.pixelAt(75, 25), kRed));

    // Moved, made translucent and moved back: the same image each time.
    scene.cell->setFrame({110, 50, 80, 40});
    renderer.render(*scene.root);
    EXPECT_TRUE(Near(renderer.pixelAt(175, 65), kRed));
    EXPECT_TRUE(Near(renderer.pixelAt(75, 25), kWhite));
    scene.cell->setAlpha(0.5);
    renderer.render(*scene.root);
    // The image is faded as a whole, so half red over white gives 0x7f in green and blue. Fading
    // the grey cell and the mark one by one would let the grey through and give about 0x79, which
    // is 6 off and outside the tolerance of 4.
    EXPECT_TRUE(Near(renderer.pixelAt(175, 65), 0xffff7f7f, 4));
    scene.cell->setAlpha(1);
    scene.cell->setFrame({10, 10, 80, 40});
    renderer.render(*scene.root);
    EXPECT_EQ(renderer.rasterCache().drawnCount(), 1u);
    // One reuse for each render after the first: moved, translucent, and moved back. Restoring the
    // alpha and the frame share a single render.
    EXPECT_EQ(renderer.rasterCache().reusedCount(), 3u);

    // The same place, drawn directly, gives the same pixels.
    RasterScene plain;
    plain.cell->layer().setShouldRasterize(false);
    Renderer direct({200, 100}, 1);
    direct.render(*plain.root);
    EXPECT_TRUE(SamePixels(renderer, direct));
}

TEST(Renderer, AnyChangeInsideARasterizedViewDrawsItsImageAgain)
{
    // One edit, with the pixel that must show it and the colour expected there. Some probes lie
    // where the old image had something else, so painting the old image again would fail.
    struct Change {
        const char* name;
        std::function<void(RasterScene&)> apply;
        int x, y;
        std::uint32_t argb;
    };
    const Change changes[] = {
        {"subview colour", [](RasterScene& s) { s.mark->setBackgroundColor(Color::rgba(0, 0, 1)); },
         75, 25, kBlue},
        {"subview moved",
         [](RasterScene& s) {
             // The new frame is in the cell's coordinates, so the mark lands at 10 to 20 in the
             // root and holds (15, 15).
             s.mark->setFrame({0, 0, 10, 10});
         },
         15, 15, kRed},
        {"subview hidden", [](RasterScene& s) { s.mark->setHidden(true); }, 75, 25, 0xffe5e5e5},
        {"subview removed", [](RasterScene& s) { s.mark->removeFromSuperview(); }, 75, 25,
         0xffe5e5e5},
        {"subview added",
         [](RasterScene& s) {
             s.cell->addSubview(Box({0, 0, 10, 10}, Color::rgba(0, 0, 1)));
         },
         15, 15, kBlue},
        {"own background", [](RasterScene& s) { s.cell->setBackgroundColor(Color::black()); }, 12,
         12, kBlack},
        {"own border",
         [](RasterScene& s) {
             s.cell->layer().setBorderWidth(4);
             s.cell->layer().setBorderColor(Color::rgba(0, 0, 1));
         },
         11, 30, kBlue},
        {"resized",
         [](RasterScene& s) {
             // The mark still sits at x = 60 in a cell now 40 wide. It would show at (75, 25) if
             // drawn directly, as the cell does not clip; the white expected there relies on the
             // kept image ending at the cell's bounds.
             s.cell->setFrame({10, 10, 40, 40});
         },
         75, 25, kWhite},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // A new scene and renderer for each change, so that changes do not add up and the image
        // count starts at zero.
        RasterScene scene;
        Renderer renderer({200, 100}, 1);
        renderer.render(*scene.root);
        change.apply(scene);
        renderer.render(*scene.root);
        EXPECT_TRUE(Near(renderer.pixelAt(change.x, change.y), change.argb));
        // A change that an opaque subview covers is drawn directly, without the image; the whole
        // window drawn again must then draw the image anew, not paint the old one.
        renderer.renderAll(*scene.root);
        // One image for the first render and one for the change. The second may be made by either
        // of the last two draws, but not by both.
        EXPECT_EQ(renderer.rasterCache().drawnCount(), 2u);
        EXPECT_TRUE(Near(renderer.pixelAt(change.x, change.y), change.argb));
    }
}

TEST(Renderer, ANewLabelTextInARasterizedViewShows)
{
    RasterScene scene;
    scene.label->setText("");
    Renderer renderer({200, 100}, 2);
    renderer.render(*scene.root);
    auto darkPixels = [&] {
        int dark = 0;
        // At scale 2 the label starts at pixel (28, 60). The rows begin at 60 because the red mark
        // ends there: its blue is 0, so it would be counted as dark.
        for (int y = 60; y < 100; ++y)
            for (int x = 28; x < 150; ++x)
                dark += (renderer.pixelAt(x, y) & 0xff) < 0x80;
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0);
    scene.label->setText("Programme");
    renderer.render(*scene.root);
    EXPECT_GT(darkPixels(), 50);
}

TEST(Renderer, ARasterizedViewDrawsNothingOutsideItsBounds)
{
    auto root = Box({0, 0, 100, 100}, Color::white());
    auto parent = Box({10, 10, 20, 20}, Color::rgba(0, 0, 1));
    // Spans 20 to 60 in the root, past the parent's end at 30. The same tree without rasterizing
    // paints (35, 35) red, as the table's overflow scene shows.
    parent->addSubview(Box({10, 10, 40, 40}, Color::rgba(1, 0, 0)));
    parent->layer().setShouldRasterize(true);
    root->addSubview(parent);
    Renderer renderer({100, 100}, 1);
    renderer.render(*root);
    EXPECT_TRUE(Near(renderer.pixelAt(25, 25), kRed));
    EXPECT_TRUE(Near(renderer.pixelAt(35, 35), kWhite));
}

TEST(Renderer, KeptImagesGoWithTheirViewsAndStayWithinTheBudget)
{
    auto root = Box({0, 0, 400, 400}, Color::white());
    std::vector<std::shared_ptr<View>> cells;
    for (int i = 0; i < 4; ++i) {
        auto cell = Box({double(i) * 100, 0, 100, 100}, Color::rgba(0, 0, 1));
        cell->layer().setShouldRasterize(true);
        root->addSubview(cell);
        cells.push_back(cell);
    }
    Renderer renderer({400, 400}, 1);
    renderer.render(*root);
    EXPECT_EQ(renderer.rasterCache().imageCount(), 4u);
    // Each image is 100 x 100 pixels of 4 bytes, 40,000 bytes, so the four take 160,000.
    EXPECT_EQ(renderer.rasterCache().byteCount(), 4u * 100 * 100 * 4);
    cells[3]->removeFromSuperview();
    // The vector holds the view as well, so the test's own share must go too before the view can
    // end.
    cells.pop_back();
    renderer.render(*root);
    EXPECT_EQ(renderer.rasterCache().imageCount(), 3u);

    // Room for exactly two of the 40,000-byte images; a third would bring the total to 120,000
    // against 80,000.
    RasterCache small(2 * 100 * 100 * 4);
    for (int frame = 0; frame < 3; ++frame) {
        const auto& cell = *cells[std::size_t(frame)];
        auto* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
        small.store(cell, 1, image);
        // Ends the frame after each image, so that the three were last used in different frames
        // and have a clear order of age.
        small.endFrame();
    }
    // The image used longest ago went first.
    EXPECT_EQ(small.imageCount(), 2u);
    EXPECT_EQ(small.find(*cells[0], 1), nullptr);
    EXPECT_NE(small.find(*cells[2], 1), nullptr);
}

TEST(Renderer, UnchangedFramesDrawNothingAndChangesRedrawOnlyTheirRects)
{
    auto root = Box({0, 0, 200, 100}, Color::white());
    auto a = Box({10, 10, 20, 20}, Color::rgba(1, 0, 0));
    auto b = Box({150, 10, 20, 20}, Color::rgba(0, 0, 1));
    root->addSubview(a);
    root->addSubview(b);
    Renderer renderer({200, 100}, 1);
    EXPECT_EQ(renderer.render(*root).size(), 1u);
    // The root and its two boxes; the root counts as a view too.
    EXPECT_EQ(renderer.lastDrawnViewCount(), 3u);
    EXPECT_TRUE(renderer.render(*root).empty());
    EXPECT_EQ(renderer.lastDrawnViewCount(), 0u);
    a->setBackgroundColor(Color::black());
    // Copied on purpose: `render()` returns a reference to a list that holds only until the next
    // render.
    const auto rects = renderer.render(*root);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], Rect(10, 10, 20, 20));
    // Only a: it covers the damage, so the root under it is not drawn; b lies outside it.
    EXPECT_EQ(renderer.lastDrawnViewCount(), 1u);
    EXPECT_TRUE(Near(renderer.pixelAt(15, 15), kBlack));
    EXPECT_TRUE(Near(renderer.pixelAt(155, 15), kBlue));
    // A move damages both the old and the new place. Without the old one, black would stay at (15,
    // 15).
    a->setFrame({50, 50, 20, 20});
    renderer.render(*root);
    EXPECT_TRUE(Near(renderer.pixelAt(15, 15), kWhite));
    EXPECT_TRUE(Near(renderer.pixelAt(55, 55), kBlack));
}

TEST(Renderer, BlursWhatLiesBehindAVisualEffectView)
{
    auto root = Box({0, 0, 100, 100}, Color::rgba(1, 0, 0));
    root->addSubview(Box({50, 0, 50, 100}, Color::rgba(0, 0, 1)));
    auto blur = std::make_shared<ui::VisualEffectView>(ui::BlurEffect{ui::BlurStyle::Light});
    blur->setFrame({0, 0, 100, 50});
    root->addSubview(blur);
    Renderer renderer({100, 100}, 1);
    renderer.render(*root);
    // Below the blur the edge stays sharp; inside it red and blue mix across the edge.
    EXPECT_TRUE(Near(renderer.pixelAt(49, 75), kRed));
    const Argb mixed = Split(renderer.pixelAt(49, 25));
    EXPECT_GT(mixed.b, 40);
    EXPECT_GT(mixed.r, 100);
    // Far from the edge the colour stays, lightened by the tint.
    const Argb far = Split(renderer.pixelAt(5, 25));
    // Pure red has no blue, and at x = 5 the edge is 45 pixels away, so the blue found here comes
    // from the tint. The upper limit makes sure the tint does not wash out the red.
    EXPECT_GT(far.r, 240);
    EXPECT_LT(far.b, 120);
    EXPECT_GT(far.b, 40);
}

// Blurring is the costly part of a frosted panel: it is done again only when what lies under
// the panel changed, and a panel drawn again in part shows what a whole new drawing shows.
TEST(Renderer, ABackdropIsBlurredAgainOnlyWhenWhatLiesUnderItChanges)
{
    auto root = Box({0, 0, 100, 100}, Color::rgba(1, 0, 0));
    auto under = Box({50, 0, 50, 100}, Color::rgba(0, 0, 1));
    root->addSubview(under);
    auto blur = std::make_shared<ui::VisualEffectView>(ui::BlurEffect{ui::BlurStyle::Light});
    blur->setFrame({0, 0, 100, 50});
    auto mark = Box({10, 10, 10, 10}, Color::rgba(0, 1, 0));
    blur->contentView().addSubview(mark);
    root->addSubview(blur);
    Renderer renderer({100, 100}, 1);
    renderer.render(*root);
    EXPECT_EQ(renderer.blursComputed(), 1u);
    // Compares with a new renderer, which has no earlier pixels, images or blurs to rely on. Call
    // it after `renderer.render()`: both draw the same tree, and the damage is reported by the
    // tree, so the new renderer could use it up first.
    auto drawnAfresh = [&root](const Renderer& actual) {
        Renderer expected({100, 100}, 1);
        expected.render(*root);
        return SamePixels(actual, expected);
    };

    struct Step {
        const char* change;
        std::function<void()> apply;
        // The running total since the renderer was made, not the blurs of this step alone.
        std::size_t blurs;
    };
    // The steps run in this order on one tree, and each starts from what the earlier ones left.
    // Adding or moving one changes the totals of those after it.
    const std::vector<Step> steps{
        {"nothing", [] {}, 1},
        {"a view inside the panel", [&] { mark->setBackgroundColor(Color::rgba(1, 1, 0)); }, 1},
        {"the panel's content moved",
         [&] {
             // The content is drawn over the blurred backdrop and is not part of it, so moving it
             // redraws part of the panel from the kept blur.
             mark->setFrame({60, 20, 10, 10});
         },
         1},
        {"what lies under the panel", [&] { under->setBackgroundColor(Color::rgba(0, 1, 0)); }, 2},
        {"a view under the panel moved",
         [&] {
             // Moves the edge under the panel from x = 50 to 40, so the backdrop differs although
             // the colours do not.
             under->setFrame({40, 0, 60, 100});
         },
         3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        renderer.render(*root);
        EXPECT_EQ(renderer.blursComputed(), step.blurs);
        EXPECT_TRUE(drawnAfresh(renderer));
    }
}

TEST(Renderer, ABlurInsideARasterizedViewStillBlursTheWindowBehindIt)
{
    auto scene = [](bool rasterize) {
        auto root = Box({0, 0, 100, 100}, Color::rgba(1, 0, 0));
        root->addSubview(Box({50, 0, 50, 100}, Color::rgba(0, 0, 1)));
        // No background, so the cell adds no colour of its own and what shows is the blurred red
        // and blue of the root.
        auto cell = Box({0, 0, 100, 50}, std::nullopt);
        auto blur = std::make_shared<ui::VisualEffectView>(ui::BlurEffect{ui::BlurStyle::Light});
        blur->setFrame({0, 0, 100, 50});
        cell->addSubview(blur);
        cell->layer().setShouldRasterize(rasterize);
        root->addSubview(cell);
        return root;
    };
    auto plainRoot = scene(false);
    Renderer expected({100, 100}, 1);
    expected.render(*plainRoot);
    auto rasterizedRoot = scene(true);
    Renderer actual({100, 100}, 1);
    actual.render(*rasterizedRoot);
    EXPECT_TRUE(SamePixels(actual, expected));
    // The blur needs the pixels behind the cell, which an image of the cell alone does not hold,
    // so the cell is drawn directly and no image is kept.
    EXPECT_EQ(actual.rasterCache().imageCount(), 0u);
}

// A view that counts its drawings and paints its bounds in one colour.
class CountingView : public View {
public:
    CountingView(Rect frame, std::uint32_t argb) : View(frame), argb_(argb) {}
    bool drawsContent() const override { return true; }
    // Counts calls, not painted area, and fills the whole bounds whatever rectangle is asked for.
    void drawRect(cairo_t* cr, Rect) override
    {
        ++drawings;
        // The alpha byte of `argb_` is ignored and the fill is opaque, so a cover made of this
        // class keeps what `setOpaque(true)` states.
        cairo_set_source_rgb(cr, ((argb_ >> 16) & 0xff) / 255.0, ((argb_ >> 8) & 0xff) / 255.0,
                             (argb_ & 0xff) / 255.0);
        cairo_rectangle(cr, 0, 0, bounds().width(), bounds().height());
        cairo_fill(cr);
    }
    int drawings = 0;

private:
    std::uint32_t argb_;
};

struct CoverCase {
    const char* name;
    std::function<void(View& cover, View& holder)> change;
    // Expected for the second render only, in which nothing but the cover is damaged.
    bool underIsDrawn;
};

// What an opaque view covers is not drawn again when only the cover changes (a playing video);
// anything that makes the cover not paint every pixel of the damage brings it back.
TEST(Renderer, WhatAnOpaqueViewCoversIsNotDrawnUnlessTheCoverLetsItThrough)
{
    const std::vector<CoverCase> cases = {
        {"opaque cover", [](View&, View&) {}, false},
        {"cover not marked opaque", [](View& cover, View&) { cover.setOpaque(false); }, true},
        {"cover half transparent", [](View& cover, View&) { cover.setAlpha(0.5); }, true},
        {"holder half transparent", [](View&, View& holder) { holder.setAlpha(0.5); }, true},
        {"cover turned",
         [](View& cover, View&) { cover.setTransform(ui::AffineTransform::rotation(0.1)); }, true},
        {"holder clips with round corners",
         [](View&, View& holder) {
             // The cover starts 10 points in, clear of the 8-point corners, yet the view below is
             // still expected to be drawn: a rounded clip on a holder is enough to rule out the
             // cover.
             holder.setClipsToBounds(true);
             holder.layer().setCornerRadius(8);
         },
         true},
    };
    for (const auto& c : cases) {
        auto root = Box({0, 0, 100, 100}, Color::white());
        auto holder = Box({10, 10, 80, 80}, std::nullopt);
        auto under = std::make_shared<CountingView>(Rect{0, 0, 80, 80}, 0xff0000ffu);
        // Lies wholly within `under`, so damage to the cover alone can be filled by the cover
        // alone.
        auto cover = std::make_shared<CountingView>(Rect{10, 10, 60, 60}, 0xff00ff00u);
        cover->setOpaque(true);
        auto over = Box({30, 30, 10, 10}, Color::rgba(1, 0, 0));
        root->addSubview(holder);
        holder->addSubview(under);
        holder->addSubview(cover);
        holder->addSubview(over);
        c.change(*cover, *holder);
        Renderer renderer({100, 100}, 1);
        renderer.render(*root);
        // The first render damages the whole window, more than the cover fills, so its drawings
        // are left out of the count.
        under->drawings = 0;
        cover->setNeedsDisplay();
        renderer.render(*root);
        EXPECT_EQ(under->drawings, c.underIsDrawn ? 1 : 0) << c.name;
        // Not reset above, so this is one drawing in each of the two renders.
        EXPECT_EQ(cover->drawings, 2) << c.name;
        // The view over the cover is drawn all the same (see-through with its holder).
        const Argb overPixel = Split(renderer.pixelAt(45, 45));
        // The limits leave room for the half transparent holder, where red over white gives about
        // 127 in green. If the cover hid this view, green would be near 255.
        EXPECT_GT(overPixel.r, 200) << c.name;
        EXPECT_LT(overPixel.g, 140) << c.name;
    }
}

TEST(Renderer, DrawsIntoLentPixelsAndOnlyWhatChanged)
{
    constexpr int kStride = 128 * 4; // wider rows than the picture, as a framebuffer may have
    // Filled with a value the scene does not paint, so that a pixel that was not written can be
    // told from one that was.
    std::vector<std::uint32_t> pixels(std::size_t(kStride / 4) * 50, 0x12345678u);
    auto root = Box({0, 0, 100, 50}, Color::white());
    auto box = Box({10, 10, 20, 20}, Color::rgba(1, 0, 0));
    root->addSubview(box);
    Renderer renderer({100, 50}, 1);
    // One pixel narrower than the renderer's 100 x 50, so the wrong size is refused before the
    // valid call below.
    EXPECT_THROW(renderer.drawInto(reinterpret_cast<std::uint8_t*>(pixels.data()), 99, 50, kStride),
                 std::invalid_argument);
    renderer.drawInto(reinterpret_cast<std::uint8_t*>(pixels.data()), 100, 50, kStride);
    EXPECT_TRUE(renderer.drawsIntoLentPixels());
    // Steps by the 128 pixels of a full row, not by the picture's 100, so x from 100 to 127
    // reaches the unused end of a row.
    auto at = [&](int x, int y) { return pixels[std::size_t(y) * (kStride / 4) + x]; };
    EXPECT_EQ(renderer.render(*root).size(), 1u);
    EXPECT_TRUE(Near(at(15, 15), kRed));
    EXPECT_TRUE(Near(at(50, 40), kWhite));
    EXPECT_EQ(at(110, 10), 0x12345678u) << "past the row's width nothing is written";

    // Only the damage is drawn again; the rest of the lent pixels are left as they are.
    pixels[std::size_t(40) * (kStride / 4) + 50] = 0xff00ff00u;
    box->setBackgroundColor(Color::rgba(0, 0, 1));
    renderer.render(*root);
    EXPECT_TRUE(Near(at(15, 15), kBlue));
    EXPECT_EQ(at(50, 40), 0xff00ff00u);

    // Back to an own surface: everything is drawn there, the lent pixels stay untouched.
    renderer.drawInto(nullptr, 0, 0, 0);
    EXPECT_FALSE(renderer.drawsIntoLentPixels());
    // Red again, while the lent pixels last received blue, so the two checks below show which of
    // the two surfaces was drawn into.
    box->setBackgroundColor(Color::rgba(1, 0, 0));
    renderer.render(*root);
    EXPECT_TRUE(Near(renderer.pixelAt(15, 15), kRed));
    EXPECT_TRUE(Near(at(15, 15), kBlue));
}

TEST(Renderer, WritesAPngThatReadsBack)
{
    tavlo::testing::TempDir dir;
    auto root = Box({0, 0, 30, 20}, Color::rgba(0, 1, 0));
    Renderer renderer({30, 20}, 2);
    renderer.render(*root);
    const std::string path = (dir.Path() / "shot.png").string();
    renderer.writePng(path);
    auto image = ui::Image::fromFile(path);
    // The file holds surface pixels, not points: 30 x 20 at scale 2 gives 60 x 40.
    EXPECT_EQ(image->pixelWidth(), 60);
    EXPECT_EQ(image->pixelHeight(), 40);
    EXPECT_TRUE(Near(image->pixel(30, 20), 0xff00ff00));
    // The directory `missing` was not created, so the file cannot be opened for writing.
    EXPECT_THROW(renderer.writePng((dir.Path() / "missing" / "x.png").string()),
                 std::runtime_error);
}

} // namespace
} // namespace tavlo::render
