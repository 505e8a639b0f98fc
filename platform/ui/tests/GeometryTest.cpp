/*
 * Checks the arithmetic of rectangles, affine transforms and colours on plain values, with no
 * window or fixture. Rectangle pairs come from a table run through one parameterized test; the
 * rest are single tests. Exact results are compared for equality, and those that pass through an
 * inverse or a rotation within 1e-12.
 */
#include "platform/ui/Geometry.h"
#include "platform/ui/AffineTransform.h"
#include "platform/ui/Color.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tavlo::ui {
namespace {

struct RectCase {
    Rect a, b, intersection, unionRect;
};

class RectPairs : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectPairs, IntersectAndUnite)
{
    const auto& c = GetParam();
    // The intersection is checked both ways round, as it must not depend on the order.
    EXPECT_EQ(c.a.intersection(c.b), c.intersection);
    EXPECT_EQ(c.b.intersection(c.a), c.intersection);
    EXPECT_EQ(c.a.unionWith(c.b), c.unionRect);
    EXPECT_EQ(c.a.intersects(c.b), !c.intersection.isEmpty());
}

// Rectangles that only touch, as at x = 10, don't intersect. A negative size counts backwards:
// {10, 10, -5, -5} covers 5 to 10, which meets 0 to 7 in {5, 5, 2, 2}. An empty rectangle adds
// nothing to a union.
INSTANTIATE_TEST_SUITE_P(
    Table, RectPairs,
    ::testing::Values(RectCase{{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
                      RectCase{{0, 0, 10, 10}, {10, 0, 5, 5}, {}, {0, 0, 15, 10}},
                      RectCase{{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}, {0, 0, 10, 10}},
                      RectCase{{10, 10, -5, -5}, {0, 0, 7, 7}, {5, 5, 2, 2}, {0, 0, 10, 10}},
                      RectCase{{0, 0, 10, 10}, {}, {}, {0, 0, 10, 10}}));

TEST(Rect, InsetsNeverGoNegative)
{
    // The insets are top, left, bottom, right: the width is 100 - 20 - 15 = 65 and the height 50 -
    // 10 - 5 = 35.
    EXPECT_EQ(Rect(0, 0, 100, 50).inset({10, 20, 5, 15}), Rect(20, 10, 65, 35));
    EXPECT_EQ(Rect(0, 0, 10, 10).inset({8, 8, 8, 8}), Rect(8, 8, 0, 0));
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(-2, 3), Rect(-2, 3, 14, 4));
    EXPECT_TRUE(Rect(0, 0, 10, 10).contains(Point{0, 0}));
    // The far edges lie outside the rectangle, the near ones inside.
    EXPECT_FALSE(Rect(0, 0, 10, 10).contains(Point{10, 5}));
    // Grows outwards to half points: 0.3 goes down to 0 and 1.3 up to 1.5.
    EXPECT_EQ(Rect(0.3, 0.3, 1, 1).integral(2), Rect(0, 0, 1.5, 1.5));
}

TEST(AffineTransform, ComposesAndInverts)
{
    // Scales first, then moves: (1, 1) becomes (2, 3), then (12, 23). The other order would give
    // (22, 63).
    const auto t = AffineTransform::scale(2, 3).concatenating(AffineTransform::translation(10, 20));
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 23}));
    const Point back = t.inverted().apply(Point{12, 23});
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    const Point r = AffineTransform::rotation(std::numbers::pi / 2).apply(Point{1, 0});
    EXPECT_NEAR(r.x, 0, 1e-12);
    EXPECT_NEAR(r.y, 1, 1e-12);
    EXPECT_EQ(AffineTransform::scale(2, 2).apply(Rect(1, 1, 2, 2)), Rect(2, 2, 4, 4));
    EXPECT_THROW(AffineTransform::scale(0, 1).inverted(), std::domain_error);
}

TEST(Color, ParsesHexAndPremultiplies)
{
    EXPECT_EQ(Color::fromHex("#ff0000"), Color::rgba8(255, 0, 0));
    // Short forms double each digit, so the last 8 is 0x88, or 136.
    EXPECT_EQ(Color::fromHex("0f08"), Color::rgba8(0, 255, 0, 136));
    EXPECT_EQ(Color::fromHex("#123"), Color::rgba8(0x11, 0x22, 0x33));
    EXPECT_EQ(Color::fromHex("#11223380"), Color::rgba8(0x11, 0x22, 0x33, 0x80));
    for (const char* bad : {"", "#12", "#gg0000", "#12345"})
        EXPECT_THROW(Color::fromHex(bad), std::invalid_argument) << bad;
    // Red is multiplied by alpha, so both end at 127.5, rounded up to 0x80.
    EXPECT_EQ(Color::rgba(1, 0, 0, 0.5).premultipliedArgb32(), 0x80800000u);
    EXPECT_EQ(Color::black().lerp(Color::white(), 0.5), Color::rgba(0.5, 0.5, 0.5, 1));
}

} // namespace
} // namespace tavlo::ui
