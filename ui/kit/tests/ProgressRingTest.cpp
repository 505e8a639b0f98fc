#include "ui/kit/views/ProgressRingView.h"

#include "platform/ui/tests/UiTestSupport.h"

#include <cairo.h>

#include <cmath>
#include <memory>

namespace tavlo::kit {
namespace {

using ui::Rect;
using ui::testing::ExpectRectNear;

struct ResizeCase {
    ResizingBehavior behavior;
    Rect target;
    Rect expected;
};

TEST(ProgressRing, FitsTheCanvasIntoTheTargetByEachBehavior)
{
    const Rect canvas = ProgressRing::kCanvas;
    const ResizeCase cases[] = {
        {ResizingBehavior::AspectFit, {0, 0, 200, 100}, {50, 0, 100, 100}},
        {ResizingBehavior::AspectFit, {10, 20, 50, 80}, {10, 35, 50, 50}},
        {ResizingBehavior::AspectFill, {0, 0, 200, 100}, {0, -50, 200, 200}},
        {ResizingBehavior::Stretch, {0, 0, 200, 100}, {0, 0, 200, 100}},
        {ResizingBehavior::Center, {0, 0, 200, 50}, {50, -25, 100, 100}},
        // The zero rectangle and the canvas itself leave the canvas as it is.
        {ResizingBehavior::AspectFit, {0, 0, 0, 0}, canvas},
        {ResizingBehavior::AspectFill, canvas, canvas},
    };
    for (const auto& c : cases)
        ExpectRectNear(ProgressRing::ResizedRect(c.behavior, canvas, c.target), c.expected);
}

TEST(ProgressRingView, ProgressIsTheArcLengthOfTheRing)
{
    ProgressRingView view;
    view.SetProgress(50);
    EXPECT_DOUBLE_EQ(view.ProgressLength(), 125.5);
    view.SetProgress(100);
    EXPECT_NEAR(view.ProgressLength(), ProgressRing::kRingCircumference, 0.5);
}

TEST(ProgressRingView, TheRingIsPlacedInTheBoundsWhereverTheViewSits)
{
    ProgressRingView view;
    view.setFrame({70, 300, 60, 40});
    // Square-fitted and centred in the view's own coordinates, not offset by its position.
    ExpectRectNear(view.RingRect(), {10, 0, 40, 40});
}

// Draws the ring into a 100 x 100 image and reads single pixels back.
class RingPixels {
public:
    RingPixels(double progressLength, Rect target = ProgressRing::kCanvas)
    {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
        cairo_t* cr = cairo_create(surface_);
        ProgressRing::DrawRing(cr, ResizingBehavior::AspectFit, target, kRed, progressLength);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    ~RingPixels() { cairo_surface_destroy(surface_); }
    std::uint32_t At(int x, int y) const
    {
        const auto* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    bool IsRing(int x, int y) const { return At(x, y) == 0xFFFF0000u; }
    bool IsTrack(int x, int y) const
    {
        const auto pixel = At(x, y);
        return pixel != 0 && !IsRing(x, y);
    }
    bool IsEmpty(int x, int y) const { return At(x, y) == 0; }

    static constexpr ui::Color kRed{1, 0, 0, 1};

private:
    cairo_surface_t* surface_;
};

TEST(ProgressRing, AQuarterRunsClockwiseFromTwelveOClock)
{
    const RingPixels quarter(ProgressRing::kRingCircumference / 4);
    // Just after 12 and before 3 o'clock lie on the arc; 6 and 9 o'clock show the track.
    EXPECT_TRUE(quarter.IsRing(60, 11));
    EXPECT_TRUE(quarter.IsRing(89, 40));
    EXPECT_TRUE(quarter.IsTrack(50, 89));
    EXPECT_TRUE(quarter.IsTrack(10, 50));
    EXPECT_TRUE(quarter.IsTrack(40, 11));
    // The centre square and the empty space between it and the ring.
    EXPECT_TRUE(quarter.IsRing(50, 50));
    EXPECT_TRUE(quarter.IsEmpty(30, 50));
}

TEST(ProgressRing, NoProgressShowsOnlyTheTrackAndFullProgressTheWholeRing)
{
    const RingPixels none(0);
    for (auto [x, y] : {std::pair{50, 10}, {90, 50}, {50, 90}, {10, 50}})
        EXPECT_TRUE(none.IsTrack(x, y)) << x << "," << y;
    const RingPixels full(ProgressRing::kRingCircumference);
    for (auto [x, y] : {std::pair{50, 10}, {90, 50}, {50, 90}, {10, 50}})
        EXPECT_TRUE(full.IsRing(x, y)) << x << "," << y;
}

TEST(ProgressRing, ANonSquareTargetGetsACentredSquareRing)
{
    const RingPixels ring(ProgressRing::kRingCircumference, {0, 25, 100, 50});
    // Ring of radius 20 around (50, 50): its top near (50, 30), nothing at the old top.
    EXPECT_TRUE(ring.IsRing(53, 30));
    EXPECT_TRUE(ring.IsEmpty(50, 10));
    EXPECT_TRUE(ring.IsEmpty(10, 50));
}

} // namespace
} // namespace tavlo::kit
