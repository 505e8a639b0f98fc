/*
 * Exercises a 200 by 300 scroll view with 400 by 1000 content through the routes by which its
 * offset can change: direct calls, wheel events, touches sent through the window, animation and
 * layout. A recording delegate captures offsets and a log of callbacks, so tests can check the
 * order of events as well as the final position. Time moves only when a test calls advance(),
 * which makes animations and deceleration repeatable. Tables cover the limits for insets, floating
 * views and zoom.
 */
#include "platform/ui/ScrollView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

namespace tavlo::ui {
namespace {

// Callbacks append words to a single string, so one comparison checks both which callbacks came
// and in which order.
class Recorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView& s) override { offsets.push_back(s.contentOffset()); }
    void scrollViewWillBeginDragging(ScrollView&) override { log += "drag "; }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        log += decelerate ? "end-drag(decelerate) " : "end-drag ";
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { log += "decelerate "; }
    void scrollViewDidEndDecelerating(ScrollView&) override { log += "stopped "; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { log += "animation-ended "; }
    View* viewForZooming(ScrollView&) override { return zoomView; }
    void scrollViewDidZoom(ScrollView&) override { ++zooms; }
    std::vector<Point> offsets;
    std::string log;
    // Not owned: a zoom test points it at a view that it keeps alive itself.
    View* zoomView = nullptr;
    int zooms = 0;
};

class ScrollViewTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 200, 300});
        scroll = std::make_shared<ScrollView>(Rect{0, 0, 200, 300});
        // Larger than the frame on both axes, which gives default limits of 400 - 200 = 200 across
        // and 1000 - 300 = 700 down.
        scroll->setContentSize({400, 1000});
        window->addSubview(scroll);
        scroll->delegate = recorder;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// One row of the table: the insets and the offsets they should allow.
struct OffsetCase {
    EdgeInsets inset;
    Point minimum, maximum;
};

class OffsetLimits : public ScrollViewTest, public ::testing::WithParamInterface<OffsetCase> {};

// Insets widen the range at both ends. Top 20 and left 10 lower the minimum to (-10, -20); right 5
// and bottom 30 raise the maximum to (205, 730).
TEST_P(OffsetLimits, FollowContentSizeAndInsets)
{
    const auto c = GetParam();
    scroll->setContentInset(c.inset);
    EXPECT_EQ(scroll->minimumContentOffset(), c.minimum);
    EXPECT_EQ(scroll->maximumContentOffset(), c.maximum);
    // The wheel stops at the limits.
    scroll->scrollWheel(-10000, -10000);
    EXPECT_EQ(scroll->contentOffset(), c.minimum);
    scroll->scrollWheel(10000, 10000);
    EXPECT_EQ(scroll->contentOffset(), c.maximum);
    // At the limit nothing can move, and the false result is what lets an outer scroll view take
    // the event.
    EXPECT_FALSE(scroll->scrollWheel(0, 50));
}

// The first row has no insets and so pins down the plain limits.
INSTANTIATE_TEST_SUITE_P(Table, OffsetLimits,
                         ::testing::Values(OffsetCase{{}, {0, 0}, {200, 700}},
                                           OffsetCase{{20, 10, 30, 5}, {-10, -20}, {205, 730}}));

// Content smaller than the frame must not give a negative maximum: 100 - 300 is held at 0.
TEST_F(ScrollViewTest, SmallContentDoesNotScroll)
{
    scroll->setContentSize({100, 100});
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 0}));
    EXPECT_FALSE(scroll->scrollWheel(0, 40));
    // The content is made large again after this, so the second refusal can come only from the
    // disabled flag.
    scroll->setScrollEnabled(false);
    scroll->setContentSize({400, 1000});
    EXPECT_FALSE(scroll->scrollWheel(0, 40));
}

// One row of the table; floats says whether the view is also registered with the window as
// floating.
struct FloatingCase {
    Rect frame;
    bool floats;
    bool hidden;
    Point minimum, maximum;
};

class FloatingViews : public ScrollViewTest, public ::testing::WithParamInterface<FloatingCase> {};

// A view floating over the window (the mini player) lets the content scroll out from under it,
// at the end it covers.
TEST_P(FloatingViews, LetTheContentScrollOutFromUnderThem)
{
    const auto c = GetParam();
    auto floating = std::make_shared<View>(c.frame);
    floating->setHidden(c.hidden);
    window->addSubview(floating);
    // Being a subview on top is not enough to change the limits; the window has to be told that
    // the view floats.
    if (c.floats)
        window->addFloatingView(floating);
    EXPECT_EQ(scroll->minimumContentOffset(), c.minimum);
    EXPECT_EQ(scroll->maximumContentOffset(), c.maximum);
    scroll->scrollWheel(0, 10000);
    EXPECT_EQ(scroll->contentOffset().y, c.maximum.y);
}

// The first view starts at y = 220, so 300 - 220 = 80 is added at the bottom. The second ends at
// 10 + 60 = 70, which extends the top to -70. The other rows leave the limits alone: not
// registered, hidden, and at x = 300 beyond the 200 wide scroll view.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatingViews,
    ::testing::Values(FloatingCase{{100, 220, 90, 60}, true, false, {0, 0}, {200, 780}},
                      FloatingCase{{100, 10, 90, 60}, true, false, {0, -70}, {200, 700}},
                      FloatingCase{{100, 220, 90, 60}, false, false, {0, 0}, {200, 700}},
                      FloatingCase{{100, 220, 90, 60}, true, true, {0, 0}, {200, 700}},
                      FloatingCase{{300, 220, 90, 60}, true, false, {0, 0}, {200, 700}}));

// The inner view can move by 150 - 100 = 50. It takes events for as long as it can move at all,
// and only then does the outer one get them.
TEST_F(ScrollViewTest, WheelScrollsTheInnermostScrollViewThatCan)
{
    auto inner = std::make_shared<ScrollView>(Rect{0, 0, 200, 100});
    inner->setContentSize({200, 150});
    scroll->addSubview(inner);
    EXPECT_TRUE(window->sendScroll({50, 50}, 0, 30));
    EXPECT_EQ(inner->contentOffset(), (Point{0, 30}));
    EXPECT_TRUE(window->sendScroll({50, 50}, 0, 40)); // inner is at its end: the outer moves
    // From 30 a step of 40 is cut to the limit of 50, and the 20 left over is dropped, not handed
    // to the outer view.
    EXPECT_EQ(inner->contentOffset(), (Point{0, 50}));
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    EXPECT_TRUE(window->sendScroll({50, 50}, 0, 40));
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 40}));
}

// An animated change leaves the offset where it was at first; half a second of frames then brings
// it to the target without ever stepping back.
TEST_F(ScrollViewTest, AnimatedOffsetReportsEveryFrameAndEnds)
{
    scroll->setContentOffset({0, 300}, true);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    for (int i = 0; i < 30; ++i)
        advance(1.0 / 60);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));
    EXPECT_GT(recorder->offsets.size(), 10u);
    for (std::size_t i = 1; i < recorder->offsets.size(); ++i)
        EXPECT_GE(recorder->offsets[i].y, recorder->offsets[i - 1].y);
    EXPECT_EQ(recorder->log, "animation-ended ");
}

// Each step moves the finger up 30 points in 0.02 seconds, a speed of 1500 points per second. The
// content travels the opposite way, so five steps give an offset of 150.
TEST_F(ScrollViewTest, DraggingMovesAgainstTheFingerAndDecelerates)
{
    window->sendTouch(1, TouchPhase::Began, {100, 250}, RunLoop::main().now());
    for (int i = 1; i <= 5; ++i) {
        advance(0.02);
        window->sendTouch(1, TouchPhase::Moved, {100, 250.0 - 30 * i}, RunLoop::main().now());
    }
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 150}));
    // Released with no time passing since the last move, so the speed is still high and
    // deceleration follows.
    window->sendTouch(1, TouchPhase::Ended, {100, 100}, RunLoop::main().now());
    EXPECT_EQ(recorder->log, "drag end-drag(decelerate) decelerate ");
    for (int i = 0; i < 60; ++i)
        advance(1.0 / 60);
    // 1500 points per second upwards carries the content on, within limits.
    EXPECT_GT(scroll->contentOffset().y, 150);
    EXPECT_LE(scroll->contentOffset().y, 700);
    EXPECT_EQ(recorder->log, "drag end-drag(decelerate) decelerate stopped ");
}

// Pulling down by 100 at the top would give -100; with bouncing it is halved to -50, and without
// bouncing it stays at 0.
TEST_F(ScrollViewTest, DraggingPastTheEdgeBouncesBack)
{
    window->sendTouch(1, TouchPhase::Began, {100, 100}, 0);
    window->sendTouch(1, TouchPhase::Moved, {100, 200}, 0.5);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -50})); // rubber band: half the distance
    window->sendTouch(1, TouchPhase::Ended, {100, 200}, 0.5);
    // One second of frames lets the bounce settle exactly at the limit.
    for (int i = 0; i < 60; ++i)
        advance(1.0 / 60);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    scroll->setBounces(false);
    window->sendTouch(2, TouchPhase::Began, {100, 100}, 2);
    window->sendTouch(2, TouchPhase::Moved, {100, 200}, 2.5);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    window->sendTouch(2, TouchPhase::Ended, {100, 200}, 2.5);
}

// One row of the table: the limits, the scale asked for and the scale that results.
struct ZoomCase {
    double minimum, maximum, requested, expected;
};

class ZoomClamps : public ScrollViewTest, public ::testing::WithParamInterface<ZoomCase> {};

// The limits are set before the scale because they clamp it when it is set. Zooming scales the
// view by its transform and makes the content size follow, so scale 4 turns 100 by 100 into 400 by
// 400.
TEST_P(ZoomClamps, KeepTheScaleWithinLimits)
{
    const auto c = GetParam();
    auto content = std::make_shared<View>(Rect{0, 0, 100, 100});
    scroll->addSubview(content);
    recorder->zoomView = content.get();
    scroll->setMinimumZoomScale(c.minimum);
    scroll->setMaximumZoomScale(c.maximum);
    scroll->setZoomScale(c.requested);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.expected);
    EXPECT_EQ(scroll->contentSize(), (Size{100 * c.expected, 100 * c.expected}));
    EXPECT_EQ(content->transform(), AffineTransform::scale(c.expected, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomClamps,
                         ::testing::Values(ZoomCase{1, 4, 2, 2}, ZoomCase{1, 4, 10, 4},
                                           ZoomCase{0.5, 4, 0.1, 0.5}, ZoomCase{1, 3, 3, 3}));

// The scale follows the distance between the fingers: from 100 to 200 gives 2, and 400 would give
// 4 but is held at the maximum of 3.
TEST_F(ScrollViewTest, PinchZoomsTheDelegatesView)
{
    auto content = std::make_shared<View>(Rect{0, 0, 100, 100});
    scroll->addSubview(content);
    recorder->zoomView = content.get();
    scroll->setMaximumZoomScale(3);
    window->sendTouch(1, TouchPhase::Began, {50, 100}, 0);
    window->sendTouch(2, TouchPhase::Began, {150, 100}, 0);
    window->sendTouch(2, TouchPhase::Moved, {250, 100}, 0.1);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    window->sendTouch(2, TouchPhase::Moved, {450, 100}, 0.2);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
    window->sendTouch(2, TouchPhase::Ended, {450, 100}, 0.3);
    window->sendTouch(1, TouchPhase::Ended, {50, 100}, 0.3);
    EXPECT_GE(recorder->zooms, 2);
}

// The content size is solved, not set: the guide is pinned to the content's edges and takes its
// size. The width has to be tied to the frame guide, since nothing else would fix it.
TEST_F(ScrollViewTest, ContentGuideConstraintsSetTheContentSize)
{
    auto content = std::make_shared<View>();
    content->setTranslatesAutoresizingMaskIntoConstraints(false);
    scroll->addSubview(content);
    auto& guide = scroll->contentLayoutGuide();
    LayoutConstraint::activate(
        {content->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
         content->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
         content->topAnchor().constraintEqualTo(guide.topAnchor()),
         content->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
         content->widthAnchor().constraintEqualTo(scroll->frameLayoutGuide().widthAnchor()),
         content->heightAnchor().constraintEqualToConstant(1500)});
    window->layoutIfNeeded();
    EXPECT_EQ(scroll->contentSize(), (Size{200, 1500}));
    EXPECT_EQ(content->frame(), Rect(0, 0, 200, 1500));
    scroll->setContentOffset({0, 500});
    window->layoutIfNeeded();
    EXPECT_EQ(content->frame(), Rect(0, 0, 200, 1500)); // content stays put; the bounds move
}

// The rectangle ending at 450 needs 450 - 300 = 150. The next starts above that, so the offset
// drops to 100. The last, 200 to 250, is already within 100 to 400, so nothing moves.
TEST_F(ScrollViewTest, ScrollRectToVisibleMovesTheLeastNeeded)
{
    scroll->scrollRectToVisible({0, 400, 50, 50}, false);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 150}));
    scroll->scrollRectToVisible({0, 100, 50, 50}, false);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
    scroll->scrollRectToVisible({0, 200, 50, 50}, false);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
}

} // namespace
} // namespace tavlo::ui
