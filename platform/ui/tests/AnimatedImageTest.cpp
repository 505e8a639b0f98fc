/*
 * Writes small GIFs in memory, decodes them and checks pixels, delays and timing, then plays one
 * in a view on the test clock. Delays are given to the writer in hundredths of a second and come
 * back from the decoder in seconds.
 */
#include "platform/ui/images/AnimatedImage.h"

#include "GifWriter.h"
#include "UiTestSupport.h"
#include "platform/ui/images/AnimatedImageView.h"

#include <cmath>

namespace tavlo::ui {
namespace {

// Opaque colours with alpha in the top byte; frames added with 0, 1 and 2 decode to red, green and
// blue.
constexpr std::uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

class AnimatedImageTest : public testing::UiTest {};

TEST_F(AnimatedImageTest, DecodesEveryFrameWithItsDelayAndDefaultsForZeroOrMissing)
{
    testing::GifWriter gif(3, 2);
    gif.addFrame(0, 25);           // a quarter second
    gif.addFrame(1, 0);            // zero
    gif.addFrame(2, std::nullopt); // no control block at all
    gif.addFrame(0, 1);            // 10 ms: too short to be meant
    const auto image = AnimatedImage::decode(gif.bytes(), "test.gif");
    ASSERT_EQ(image->frames().size(), 4u);
    EXPECT_EQ(image->frames()[0]->pixelWidth(), 3);
    EXPECT_EQ(image->frames()[0]->pixel(2, 1), kRed);
    EXPECT_EQ(image->frames()[1]->pixel(0, 0), kGreen);
    EXPECT_EQ(image->frames()[2]->pixel(1, 1), kBlue);
    const std::vector<double> expected{0.25, AnimatedImage::kDefaultFrameDelay,
                                       AnimatedImage::kDefaultFrameDelay,
                                       AnimatedImage::kDefaultFrameDelay};
    ASSERT_EQ(image->delays().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(image->delays()[i], expected[i], 1e-9) << i;
    // The first frame's 0.25 s plus three default delays of 0.1 s.
    EXPECT_NEAR(image->duration(), 0.55, 1e-9);
    const auto keys = image->keyTimes();
    // The second frame starts when the first ends, as a fraction of the whole: about 0.4545.
    EXPECT_NEAR(keys[1], 0.25 / 0.55, 1e-9);
    EXPECT_EQ(image->loopCount(), 0);
    // The start, a time within the second frame, and one many loops later.
    for (double t : {0.0, 0.3, 100.0})
        EXPECT_TRUE(std::isfinite(image->nextChangeAfter(t)));
}

TEST_F(AnimatedImageTest, AllZeroDelaysStillGiveATimedAnimation)
{
    testing::GifWriter gif(1, 1);
    gif.addFrame(0, 0);
    gif.addFrame(1, 0);
    const auto image = AnimatedImage::decode(gif.bytes());
    EXPECT_NEAR(image->duration(), 2 * AnimatedImage::kDefaultFrameDelay, 1e-9);
    for (double key : image->keyTimes())
        EXPECT_TRUE(std::isfinite(key));
    // With 0.1 s per frame, 0.15 s falls in the second.
    EXPECT_EQ(image->frameIndexAt(0.15), 1u);
}

TEST_F(AnimatedImageTest, OtherFormatsAndDamagedDataAreHandled)
{
    // The first input has a valid signature but ends one byte into the screen size; the second has
    // no signature.
    EXPECT_THROW(AnimatedImage::decode({'G', 'I', 'F', '8', '9', 'a', 1}), std::runtime_error);
    EXPECT_THROW(AnimatedImage::decode({1, 2, 3}), std::runtime_error);
}

TEST_F(AnimatedImageTest, ViewShowsEachFrameForItsDelayAndStopsAfterItsLoops)
{
    testing::GifWriter gif(2, 2);
    gif.setLoopCount(2);
    gif.addFrame(0, 10);
    gif.addFrame(1, 30);
    auto view = std::make_shared<AnimatedImageView>();
    view->setAnimatedImage(AnimatedImage::decode(gif.bytes()));
    EXPECT_TRUE(view->isAnimating());
    std::vector<std::size_t> shown;
    // Samples at 50 ms through two loops of 0.4 s and beyond.
    for (int i = 0; i < 20; ++i) {
        shown.push_back(view->currentFrameIndex());
        advance(0.05);
    }
    // One loop is two samples of frame 0 and six of frame 1. From 0.8 s, the seventeenth sample,
    // both loops are over and the last frame stays.
    const std::vector<std::size_t> expected{0, 0, 1, 1, 1, 1, 1, 1, 0, 0,
                                            1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->image()->pixel(0, 0), kGreen);
}

} // namespace
} // namespace tavlo::ui
