/*
 * Checks animations, springs, timers and frame callbacks on a clock that the tests move with
 * advance, so the expected values can be worked out by hand. An animated view has two states: its
 * own properties take the new value at once, while presentation() gives what shows at the current
 * time. Completion handlers report true for an animation that ran out and false for one that was
 * cut off, and the tests collect these answers to check their number as well.
 */
#include "platform/ui/Animator.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"

#include "UiTestSupport.h"

namespace tavlo::ui {
namespace {

class AnimatorTest : public testing::UiTest {
protected:
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
};

struct CurveCase {
    AnimationOptions curve;
    double t;
    double progress;
};

class Curves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Curves, MatchTheirShapes)
{
    const auto c = GetParam();
    EXPECT_NEAR(TimingCurveProgress(c.curve, std::nullopt, 1, c.t), c.progress, 2e-3);
}

// The curved values are rounded to three places, hence the wide tolerance. Ease-in and ease-out
// mirror each other, so their midpoints 0.315 and 0.685 add up to 1.
INSTANTIATE_TEST_SUITE_P(Table, Curves,
                         ::testing::Values(CurveCase{AnimationOptions::CurveLinear, 0.25, 0.25},
                                           CurveCase{AnimationOptions::CurveEaseInOut, 0.5, 0.5},
                                           CurveCase{AnimationOptions::CurveEaseInOut, 0.25, 0.129},
                                           CurveCase{AnimationOptions::CurveEaseIn, 0.5, 0.315},
                                           CurveCase{AnimationOptions::CurveEaseOut, 0.5, 0.685},
                                           CurveCase{AnimationOptions::CurveEaseIn, 1, 1},
                                           CurveCase{AnimationOptions::CurveEaseOut, 0, 0}));

TEST_F(AnimatorTest, AlphaAndFrameMoveWithTheClockAndComplete)
{
    std::vector<bool> completions;
    View::animate(
        1.0, 0.5, AnimationOptions::CurveLinear,
        [&] {
            view->setAlpha(0);
            view->setFrame({100, 0, 200, 100});
        },
        [&](bool finished) { completions.push_back(finished); });
    // The model changes at once; the screen follows the clock.
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->presentation().alpha, 1);
    // The first step ends inside the 0.5 s delay, so alpha is still 1. At 0.75 s a quarter of the
    // animation has passed, at 1.25 s three quarters, which leaves 0.25.
    const std::vector<std::pair<double, double>> steps = {{0.25, 1}, {0.5, 0.75}, {0.5, 0.25}};
    for (auto [dt, alpha] : steps) {
        advance(dt);
        EXPECT_NEAR(view->presentation().alpha, alpha, 1e-9);
    }
    // At three quarters, x has gone from 0 to 75 and the width from 100 to 175.
    testing::ExpectRectNear(view->presentation().frame, {75, 0, 175, 100});
    EXPECT_TRUE(completions.empty());
    advance(0.25);
    EXPECT_EQ(view->presentation().alpha, 0);
    EXPECT_EQ(view->presentation().frame, Rect(100, 0, 200, 100));
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(Animator::shared().hasRunningAnimations());
}

TEST_F(AnimatorTest, InterruptedAnimationCompletesUnfinishedFromTheCurrentValue)
{
    std::vector<bool> first, second;
    View::animate(
        1.0, 0, AnimationOptions::CurveLinear, [&] { view->setAlpha(0); },
        [&](bool f) { first.push_back(f); });
    advance(0.5);
    // Starts while the first animation shows 0.5, so halfway through it shows 0.5 + 0.5 * 0.5 =
    // 0.75 and not 0.5.
    View::animate(
        1.0, 0, AnimationOptions::CurveLinear, [&] { view->setAlpha(1); },
        [&](bool f) { second.push_back(f); });
    advance(0.5);
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_NEAR(view->presentation().alpha, 0.75, 1e-9); // from 0.5 towards 1
    advance(0.5);
    EXPECT_EQ(second, std::vector<bool>{true});
    // Setting without animation cuts a running one short.
    std::vector<bool> third;
    View::animate(
        1.0,
        [&] {
            view->setFrame({0, 0, 10, 10});
        },
        [&](bool f) { third.push_back(f); });
    // The frame is set outside an animation block, so it shows at once; the cut-off animation has
    // reported false by the next turn.
    view->setFrame({5, 5, 20, 20});
    advance(0.01);
    EXPECT_EQ(third, std::vector<bool>{false});
    EXPECT_EQ(view->presentation().frame, Rect(5, 5, 20, 20));
}

TEST_F(AnimatorTest, BlockWithoutChangesCompletesOnTheNextTurn)
{
    int calls = 0;
    // An unfinished completion would add 100, so a count of 1 means a single finished one.
    View::animate(
        0.3, [] {}, [&](bool finished) { calls += finished ? 1 : 100; });
    EXPECT_EQ(calls, 0);
    // No time passes, but the run loop takes a turn, and that is enough to deliver the completion.
    advance(0);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorTest, SpringsOvershootWhenUnderdampedAndSettle)
{
    // Samples the spring at 101 points and returns its highest progress; a value above 1 means it
    // went past the target.
    auto peak = [](double damping) {
        double best = 0;
        for (int i = 0; i <= 100; ++i)
            best = std::max(best, TimingCurveProgress({}, SpringTiming{damping, 0}, 1, i / 100.0));
        return best;
    };
    EXPECT_GT(peak(0.3), 1.1);
    EXPECT_LE(peak(1.0), 1.0 + 1e-9);
    // The centre moves from x 50 to 250. Ten steps of 0.05 s cover the full duration, so the view
    // must have passed 250 on the way and rest exactly there at the end.
    View::animateWithSpring(0.5, 0, 0.5, 0, AnimationOptions::None, [&] {
        view->setCenter({250, 50});
    });
    bool passed = false;
    for (int i = 0; i < 10; ++i) {
        advance(0.05);
        passed = passed || view->presentation().frame.midX() > 250;
    }
    EXPECT_TRUE(passed);
    EXPECT_EQ(view->presentation().frame.midX(), 250);
}

TEST_F(AnimatorTest, ConstraintConstantsAnimateThroughLayoutIfNeeded)
{
    auto root = std::make_shared<View>(Rect{0, 0, 400, 400});
    auto box = std::make_shared<View>();
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(box);
    auto top = box->topAnchor().constraintEqualTo(root->topAnchor());
    LayoutConstraint::activate({top, box->leftAnchor().constraintEqualTo(root->leftAnchor()),
                                box->widthAnchor().constraintEqualToConstant(50),
                                box->heightAnchor().constraintEqualToConstant(50)});
    // Lays the box out at y 0 first, which gives the animation a frame to start from.
    root->layoutIfNeeded();
    top->setConstant(200);
    // The new constant reaches the frame during layout, so running the layout inside the block is
    // what animates the move: from 0 to 200, thus 100 halfway.
    View::animate(1.0, 0, AnimationOptions::CurveLinear, [&] { root->layoutIfNeeded(); });
    EXPECT_EQ(box->frame().origin.y, 200);
    advance(0.5);
    EXPECT_NEAR(box->presentation().frame.origin.y, 100, 1e-9);
}

TEST_F(AnimatorTest, RepeatAutoreverseAndColours)
{
    view->setBackgroundColor(Color::black());
    View::animate(1.0, 0,
                  AnimationOptions::CurveLinear | AnimationOptions::Repeat |
                      AnimationOptions::Autoreverse,
                  [&] { view->setBackgroundColor(Color::white()); });
    // The second step ends at 1.25 s, a quarter into the way back, so grey is 0.75; at 1.75 s it
    // has fallen to 0.25.
    const std::vector<std::pair<double, double>> steps = {{0.25, 0.25}, {1.0, 0.75}, {0.5, 0.25}};
    for (auto [dt, grey] : steps) {
        advance(dt);
        EXPECT_NEAR(view->presentation().backgroundColor->red, grey, 1e-9);
    }
    // A repeating animation does not run out by itself, so it still counts as running.
    EXPECT_TRUE(Animator::shared().hasRunningAnimations());
}

TEST_F(AnimatorTest, TimersFireOnTheInjectedClock)
{
    int once = 0, repeats = 0;
    Timer::scheduledTimer(1.0, false, [&](Timer&) { ++once; });
    auto repeating = Timer::scheduledTimer(0.4, true, [&](Timer&) { ++repeats; });
    // The nearer of the two timers decides how long the loop may wait.
    EXPECT_NEAR(*RunLoop::main().secondsUntilNextWork(), 0.4, 1e-9);
    advance(0.39);
    EXPECT_EQ(repeats, 0);
    advance(0.01);
    EXPECT_EQ(repeats, 1);
    // The clock is now at 1.0 s: the single timer is due, and the repeating one had its second
    // firing at 0.8 s.
    advance(0.6);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeats, 2);
    advance(5); // missed periods are not replayed
    EXPECT_EQ(repeats, 3);
    repeating->invalidate();
    advance(5);
    EXPECT_EQ(repeats, 3);
    // The single timer has fired and the other is invalidated, so nothing is left to wake the loop
    // for.
    EXPECT_FALSE(RunLoop::main().secondsUntilNextWork().has_value());
}

TEST_F(AnimatorTest, FrameCallbacksRunEveryTurnUntilRemoved)
{
    std::vector<double> times;
    const int id = RunLoop::main().addFrameCallback([&](double t) { times.push_back(t); });
    // A registered frame callback wants the very next turn, so the wait is zero and not merely
    // short.
    EXPECT_EQ(RunLoop::main().secondsUntilNextWork(), 0.0);
    advance(0.016);
    advance(0.016);
    RunLoop::main().removeFrameCallback(id);
    advance(0.016);
    // The third turn came after the removal and added no time.
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], 0.016, 1e-6);
}

} // namespace
} // namespace tavlo::ui
