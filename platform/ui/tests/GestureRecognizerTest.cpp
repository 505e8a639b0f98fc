/*
 * Sends touches into a window and checks how the tap, long-press, pan and pinch recognisers on one
 * view change state. The fixture appends a letter to `actions` whenever a recogniser fires, and
 * the view logs the touches it receives itself, so a test can compare what was recognised with
 * what the view saw. Touch times come from the run loop's clock, which the tests step between
 * touches. A recogniser goes back to Possible once its touches end, so states are read in
 * mid-touch or captured in callbacks.
 */
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <string>

namespace tavlo::ui {
namespace {

using State = GestureRecognizerState;

char Letter(State s)
{
    // The state's numeric value indexes the string, so the letters must stay in the enum's order;
    // reordering the enum changes what "BCE" means in the tests.
    return "PBCEXF"[int(s)];
}

// Drives a window with scripted touches: "d id x y" down, "m id x y" move, "u id" up,
// "w seconds" wait.
class GestureTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 400, 400});
        // The target spans 100 to 300 on both axes, so touches at (150, 150) land inside it.
        target = std::make_shared<Recorder>(Rect{100, 100, 200, 200});
        window->addSubview(target);
    }

    class Recorder : public View {
    public:
        using View::View;
        void touchesBegan(const std::vector<Touch*>&) override { log += 'b'; }
        void touchesEnded(const std::vector<Touch*>&) override { log += 'e'; }
        void touchesCancelled(const std::vector<Touch*>&) override { log += 'c'; }
        std::string log;
    };

    // Builds a recogniser whose action logs its state, and adds it to the target. A test may add
    // further targets to the returned recogniser; failures show up as an empty `actions`, since no
    // action fires for them.
    template <typename R> std::shared_ptr<R> attach()
    {
        auto r =
            std::make_shared<R>([this](GestureRecognizer& g) { actions += Letter(g.state()); });
        target->addGestureRecognizer(r);
        return r;
    }

    void down(int id, double x, double y)
    {
        window->sendTouch(id, TouchPhase::Began, {x, y}, now());
    }
    void move(int id, double x, double y)
    {
        window->sendTouch(id, TouchPhase::Moved, {x, y}, now());
    }
    void up(int id) { window->sendTouch(id, TouchPhase::Ended, last(id), now()); }
    double now() const { return RunLoop::main().now(); }
    Point last(int) const { return lastPoint; }

    std::shared_ptr<Window> window;
    std::shared_ptr<Recorder> target;
    std::string actions;
    Point lastPoint{150, 150};
};

struct TapCase {
    const char* name;
    int tapsRequired;
    std::vector<std::pair<double, double>> taps; // (hold, gap after)
    double moveBy;
    std::string actions;
    State finalState;
};

class TapCases : public GestureTest, public ::testing::WithParamInterface<TapCase> {};

// A finished tap resets to Possible and a failed one fires no action, so the outcome is gathered
// in two ways: the extra target records a firing, and polling after the hold, the lift and the gap
// catches a failure. Polls store just states other than Possible, so in DoubleTooSlow the failure
// seen after the 0.5 second gap survives the second tap.
TEST_P(TapCases, RecogniseOrFail)
{
    const auto& c = GetParam();
    auto tap = attach<TapGestureRecognizer>();
    tap->numberOfTapsRequired = c.tapsRequired;
    State seen = State::Possible;
    tap->addTarget([&](GestureRecognizer& g) { seen = g.state(); });
    for (auto [hold, gap] : c.taps) {
        down(1, 150, 150);
        if (c.moveBy > 0)
            move(1, 150 + c.moveBy, 150);
        advance(hold);
        if (tap->state() == State::Failed)
            seen = State::Failed;
        up(1);
        if (tap->state() != State::Possible)
            seen = tap->state();
        advance(gap);
        if (tap->state() == State::Failed)
            seen = State::Failed;
    }
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(seen, c.finalState);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TapCases,
    ::testing::Values(TapCase{"Single", 1, {{0.1, 0}}, 0, "E", State::Ended},
                      TapCase{"MovedTooFar", 1, {{0.1, 0}}, 30, "", State::Failed},
                      TapCase{"HeldTooLong", 1, {{0.5, 0}}, 0, "", State::Failed},
                      TapCase{"Double", 2, {{0.1, 0.1}, {0.1, 0}}, 0, "E", State::Ended},
                      TapCase{"DoubleTooSlow", 2, {{0.1, 0.5}, {0.1, 0}}, 0, "", State::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// Recognition turns the end of the view's touch into a cancel, so the log reads "bc" and not "be".
TEST_F(GestureTest, RecognisedTapCancelsTheViewsTouch)
{
    auto tap = attach<TapGestureRecognizer>();
    down(1, 150, 150);
    up(1);
    EXPECT_EQ(actions, "E");
    EXPECT_EQ(target->log, "bc");
    tap->setCancelsTouchesInView(false);
    down(1, 150, 150);
    advance(1);
    up(1);
    // The log is cumulative: "bc" from the first touch, then "be" from the second.
    EXPECT_EQ(target->log, "bcbe");
}

TEST_F(GestureTest, LongPressBeginsAfterTheMinimumDuration)
{
    auto press = attach<LongPressGestureRecognizer>();
    press->minimumPressDuration = 0.5;
    down(1, 150, 150);
    advance(0.49);
    EXPECT_EQ(press->state(), State::Possible);
    // Total hold is now 0.49 + 0.02 = 0.51 seconds, past the 0.5 minimum; the press begins from
    // time passing alone, with no new touch event.
    advance(0.02);
    EXPECT_EQ(press->state(), State::Began);
    move(1, 180, 150); // movement after beginning is allowed
    up(1);
    EXPECT_EQ(actions, "BCE");
    EXPECT_EQ(target->log, "bc"); // the view's touch was cancelled once the press began
    EXPECT_EQ(press->state(), State::Possible); // reset after the touches ended

    actions.clear();
    down(2, 150, 150);
    move(2, 170, 150); // too far before the time
    advance(1);
    up(2);
    EXPECT_EQ(actions, "");
}

// Translation counts from the touch-down point, so the first report at x = 170 is 20, including
// the distance spent inside the hysteresis.
TEST_F(GestureTest, PanReportsTranslationVelocityAndReset)
{
    auto pan = attach<PanGestureRecognizer>();
    std::vector<Point> translations;
    pan->addTarget(
        [&](GestureRecognizer&) { translations.push_back(pan->translationInView(target.get())); });
    down(1, 150, 150);
    advance(0.1);
    move(1, 155, 150); // within hysteresis
    EXPECT_EQ(pan->state(), State::Possible);
    advance(0.1);
    move(1, 170, 150);
    EXPECT_EQ(pan->state(), State::Began);
    advance(0.1);
    move(1, 190, 160);
    // Velocity comes from the latest step: 20 points across and 10 down in 0.1 seconds give 200
    // and 100.
    EXPECT_NEAR(pan->velocityInView(nullptr).x, 200, 1e-6);
    EXPECT_NEAR(pan->velocityInView(nullptr).y, 100, 1e-6);
    // Makes the current point (190, 160) the new zero, so the next move to x = 200 reports 10
    // rather than 50.
    pan->setTranslation({0, 0}, target.get());
    advance(0.1);
    move(1, 200, 160);
    up(1);
    EXPECT_EQ(actions, "BCCE");
    // Began, two changes and the end make four reports; the assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(translations.size(), 4u);
    EXPECT_EQ(translations[0], (Point{20, 0}));
    EXPECT_EQ(translations[1], (Point{40, 10}));
    EXPECT_EQ(translations[2], (Point{10, 0}));
    EXPECT_EQ(pan->state(), State::Possible);
}

TEST_F(GestureTest, PanFailsWithTooManyTouches)
{
    auto pan = attach<PanGestureRecognizer>();
    pan->maximumNumberOfTouches = 1;
    down(1, 150, 150);
    down(2, 160, 160);
    move(1, 200, 150);
    // Read while both fingers are still down, because lifting them resets the state.
    EXPECT_EQ(pan->state(), State::Failed);
    up(1);
    up(2);
    EXPECT_EQ(actions, "");
}

// Scale is the current distance over the starting one, here 100 points: moving the second finger
// to x = 350 gives 200 / 100 = 2, and to x = 200 gives 50 / 100 = 0.5. Velocity is the change of
// scale per second, (2 - 1) / 0.1 = 10.
TEST_F(GestureTest, PinchScalesWithTheDistanceBetweenTwoTouches)
{
    auto pinch = attach<PinchGestureRecognizer>();
    down(1, 150, 200);
    down(2, 250, 200);
    advance(0.1);
    window->sendTouch(2, TouchPhase::Moved, {350, 200}, now());
    EXPECT_EQ(pinch->state(), State::Began);
    EXPECT_NEAR(pinch->scale(), 2.0, 1e-9);
    EXPECT_NEAR(pinch->velocity(), 10.0, 1e-9);
    advance(0.1);
    window->sendTouch(2, TouchPhase::Moved, {200, 200}, now());
    EXPECT_NEAR(pinch->scale(), 0.5, 1e-9);
    // Lifting one of the two fingers already ends the pinch; the return to Possible is checked
    // after the other has gone too.
    window->sendTouch(2, TouchPhase::Ended, {200, 200}, now());
    EXPECT_EQ(actions, "BCE");
    window->sendTouch(1, TouchPhase::Ended, {150, 200}, now());
    EXPECT_EQ(pinch->state(), State::Possible);
}

TEST_F(GestureTest, DisabledRecognisersAreSkipped)
{
    auto tap = attach<TapGestureRecognizer>();
    tap->setEnabled(false);
    down(1, 150, 150);
    up(1);
    EXPECT_EQ(actions, "");
    EXPECT_EQ(target->log, "be");
}

} // namespace
} // namespace tavlo::ui
