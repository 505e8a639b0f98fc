/*
 * Builds small GIFs in memory and checks how they are turned into a playing image view. The tests
 * cover frame delays, playing in a view the caller passes in, and input that is not an image.
 */
#include "ui/kit/utilities/GifAnimation.h"

#include "platform/ui/images/AnimatedImage.h"
#include "platform/ui/images/AnimatedImageView.h"
#include "platform/ui/tests/GifWriter.h"
#include "platform/ui/tests/UiTestSupport.h"

#include <cmath>

namespace tavlo::kit {
namespace {

using GifAnimationTest = ui::testing::UiTest;

TEST_F(GifAnimationTest, FramesWithAZeroOrMissingDelayTakeTheDefault)
{
    ui::testing::GifWriter gif(4, 3);
    gif.addFrame(0, 0);
    gif.addFrame(1, std::nullopt);
    // Delays are given in hundredths of a second, so 20 is expected back as 0.2.
    gif.addFrame(2, 20);

    const auto view = GifAnimation::Animate(gif.bytes());

    const auto& animation = *view->animatedImage();
    const double fallback = ui::AnimatedImage::kDefaultFrameDelay;
    EXPECT_EQ(animation.delays(), (std::vector<double>{fallback, fallback, 0.2}));
    // A division by a zero total duration would give infinity or NaN, which this check rejects.
    for (double keyTime : animation.keyTimes())
        EXPECT_TRUE(std::isfinite(keyTime));
    ui::testing::ExpectRectNear(view->frame(), {0, 0, 4, 3});
    EXPECT_TRUE(view->isAnimating());

    // The timing runs: after the two short frames the third one shows.
    advance(fallback * 2 + 0.05);
    // The clock stands 0.05 s into the third frame, which lasts 0.2 s, so index 2 is still
    // showing.
    EXPECT_EQ(view->currentFrameIndex(), 2u);
}

TEST_F(GifAnimationTest, AGivenViewPlaysTheNewAnimationInPlaceOfItsOldOne)
{
    ui::testing::GifWriter first(2, 2);
    first.addFrame(0, 10);
    first.addFrame(1, 10);
    ui::testing::GifWriter second(2, 2);
    second.setLoopCount(3);
    second.addFrame(2, 5);
    second.addFrame(3, 5);

    auto target = std::make_shared<ui::AnimatedImageView>();
    // The frame differs from the 2 by 2 image, so finding it unchanged shows that a given view is
    // not resized.
    target->setFrame({10, 10, 40, 40});
    GifAnimation::Animate(first.bytes(), target);
    const auto returned = GifAnimation::Animate(second.bytes(), target);

    EXPECT_EQ(returned, target);
    EXPECT_EQ(target->animatedImage()->loopCount(), 3);
    ui::testing::ExpectRectNear(target->frame(), {10, 10, 40, 40});
}

TEST_F(GifAnimationTest, BytesThatAreNoImageFail)
{
    EXPECT_THROW(GifAnimation::Animate({'n', 'o', 'p', 'e'}), std::runtime_error);
}

} // namespace
} // namespace tavlo::kit
