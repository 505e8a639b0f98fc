#include "platform/ui/dynamics/DynamicAnimator.h"

#include "UiTestSupport.h"
#include "platform/ui/View.h"
#include "platform/ui/dynamics/AttachmentBehavior.h"
#include "platform/ui/dynamics/DynamicItem.h"

#include <cmath>

namespace tavlo::ui {
namespace {

class DynamicAnimatorTest : public testing::UiTest {
protected:
    // Runs frames of 1/60 s until the animator pauses; answers how many it took.
    int framesUntilRest(DynamicAnimator& animator, int limit = 1000)
    {
        int frames = 0;
        while (animator.isRunning() && frames < limit) {
            advance(1.0 / 60);
            ++frames;
        }
        return frames;
    }
};

TEST_F(DynamicAnimatorTest, SpringSettlesAtItsAnchorWithinBoundedFrames)
{
    struct Case {
        double damping, frequency;
        int maxFrames;
        bool overshoots;
    };
    // Settling takes about ln(distance / tolerance) / (damping * 2 pi frequency) seconds.
    for (const Case& c : {Case{0.7, 1.5, 60, true}, Case{1.0, 2.0, 60, false},
                          Case{0.5, 1.0, 120, true}, Case{0.2, 3.0, 100, true}}) {
        auto reference = std::make_shared<View>(Rect{0, 0, 400, 400});
        auto box = std::make_shared<View>(Rect{0, 0, 40, 40});
        reference->addSubview(box);
        box->setCenter({200, 300});
        DynamicAnimator animator(reference);
        int pauses = 0;
        auto sub = animator.didPause.Subscribe([&] { ++pauses; });
        auto spring =
            std::make_shared<AttachmentBehavior>(DynamicItem::forView(box), Point{200, 300});
        spring->setLength(0);
        spring->setDamping(c.damping);
        spring->setFrequency(c.frequency);
        // Displace the item 100 points below its anchor, as a scroll does.
        spring->setAnchorPoint({200, 200});
        animator.addBehavior(spring);
        ASSERT_TRUE(animator.isRunning());

        double furthestPast = 0;
        int frames = 0;
        while (animator.isRunning() && frames < 1000) {
            advance(1.0 / 60);
            ++frames;
            furthestPast = std::max(furthestPast, 200 - box->center().y);
        }
        SCOPED_TRACE(::testing::Message() << "damping " << c.damping << " frequency " << c.frequency
                                          << " frames " << frames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_GE(frames, 10); // it moved, not jumped
        EXPECT_NEAR(box->center().y, 200, DynamicAnimator::kRestDistance);
        EXPECT_NEAR(box->center().x, 200, 1e-9);
        EXPECT_EQ(pauses, 1);
        EXPECT_EQ(furthestPast > 1, c.overshoots);
    }
}

TEST_F(DynamicAnimatorTest, SameStepsOnTheClockGiveTheSameMotion)
{
    std::vector<double> runs;
    for (double frame : {1.0 / 60, 1.0 / 60, 1.0 / 30}) {
        auto box = std::make_shared<View>(Rect{0, 100, 10, 10});
        DynamicAnimator animator(box);
        auto spring = std::make_shared<AttachmentBehavior>(DynamicItem::forView(box), Point{5, 5});
        spring->setLength(0);
        spring->setDamping(0.5);
        spring->setFrequency(1);
        animator.addBehavior(spring);
        advance(0); // the first frame only notes the time
        for (double t = 0; t < 0.5 - 1e-9; t += frame)
            advance(frame);
        runs.push_back(box->center().y);
    }
    // Fixed integration steps: the same frames give the same motion, and a coarser frame
    // rate follows the same path (up to a step lost to rounding of the clock).
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NEAR(runs[0], runs[2], 1);
    EXPECT_LT(runs[0], 5); // swung past the anchor
}

TEST_F(DynamicAnimatorTest, WakesWhenAnItemIsMovedAndLayoutsAreInvalidated)
{
    int invalidations = 0;
    DynamicAnimator animator([&] { ++invalidations; });
    auto box = std::make_shared<View>(Rect{0, 0, 20, 20});
    auto item = DynamicItem::forView(box);
    auto spring = std::make_shared<AttachmentBehavior>(item, box->center());
    spring->setDamping(0.7);
    spring->setFrequency(1.5);
    animator.addBehavior(spring);
    EXPECT_LE(framesUntilRest(animator), 3); // already at rest
    EXPECT_EQ(animator.itemsInRect({0, 0, 5, 5}).size(), 1u);
    EXPECT_TRUE(animator.itemsInRect({100, 100, 5, 5}).empty());

    box->setCenter({10, 60});
    animator.updateItemUsingCurrentState(*item);
    EXPECT_TRUE(animator.isRunning());
    const int frames = framesUntilRest(animator);
    EXPECT_GT(frames, 10);
    EXPECT_GE(invalidations, frames - 1);
    EXPECT_NEAR(box->center().y, 10, DynamicAnimator::kRestDistance);

    animator.removeBehavior(spring.get());
    EXPECT_TRUE(animator.behaviors().empty());
    EXPECT_FALSE(animator.isRunning());
}

} // namespace
} // namespace tavlo::ui
