#include "player/views/PlayerVideoView.h"

#include "player/views/tests/PlayerViewsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlo::player {
namespace {

struct PlacementCase {
    const char* name;
    ui::Size picture;
    ui::Rect bounds;
    const char* aspect;
    const char* crop;
    ui::Rect source;
    ui::Rect destination;
};

TEST(PlayerVideoView, PlacesThePictureAtItsAspectAndCrop)
{
    const std::vector<PlacementCase> cases = {
        {"own shape, pillar-boxed",
         {320, 240},
         {0, 0, 400, 200},
         "",
         "",
         {0, 0, 320, 240},
         {400.0 / 2 - 133.33333333333334, 0, 266.6666666666667, 200}},
        {"own shape, letter-boxed",
         {320, 240},
         {0, 0, 400, 400},
         "",
         "",
         {0, 0, 320, 240},
         {0, 50, 400, 300}},
        {"forced 16:9",
         {320, 240},
         {0, 0, 400, 300},
         "16:9",
         "",
         {0, 0, 320, 240},
         {0, 37.5, 400, 225}},
        {"16:9 cropped to 4:3",
         {320, 240},
         {0, 0, 400, 300},
         "16:9",
         "4:3",
         {40, 0, 240, 240},
         {0, 0, 400, 300}},
        {"4:3 cropped to 16:9",
         {320, 240},
         {0, 0, 400, 300},
         "",
         "16:9",
         {0, 30, 320, 180},
         {0, 37.5, 400, 225}},
        {"unreadable texts change nothing",
         {320, 240},
         {0, 0, 400, 300},
         "wide",
         "x:0",
         {0, 0, 320, 240},
         {0, 0, 400, 300}},
        {"no picture", {0, 0}, {0, 0, 400, 300}, "16:9", "", {}, {}},
    };
    for (const auto& c : cases) {
        const auto placement = PlayerVideoView::Place(c.picture, c.bounds, c.aspect, c.crop);
        EXPECT_EQ(placement.source, c.source) << c.name;
        EXPECT_NEAR(placement.destination.minX(), c.destination.minX(), 1e-9) << c.name;
        EXPECT_NEAR(placement.destination.minY(), c.destination.minY(), 1e-9) << c.name;
        EXPECT_NEAR(placement.destination.width(), c.destination.width(), 1e-9) << c.name;
        EXPECT_NEAR(placement.destination.height(), c.destination.height(), 1e-9) << c.name;
    }
}

TEST(PlayerVideoView, KeepsTheNewestPictureAndCountsTheSkippedOnes)
{
    PlayerVideoView view;
    view.setFrame({0, 0, 40, 30});
    std::vector<std::uint8_t> pixels(64 * 2, 0x80);
    VideoFrame frame{pixels.data(), 4, 2, 64, 1};
    view.PresentFrame(frame);
    EXPECT_TRUE(view.hasDamage());
    EXPECT_EQ(view.PictureSize(), (ui::Size{4, 2}));
    frame.Sequence = 5;
    view.PresentFrame(frame);
    EXPECT_EQ(view.FramesPresented(), 2u);
    EXPECT_EQ(view.FramesSkipped(), 3u);
    view.ClearPicture();
    EXPECT_FALSE(view.HasPicture());
}

TEST(PlayerVideoView, FollowsTheEnginesAspectAndCropCycle)
{
    // A screen 3:4 in shape makes the fill mode crop to 4:3.
    testing::PlayerParts parts(0.75);
    auto& view = *parts.VideoView;
    view.setFrame({0, 0, 400, 300});
    std::vector<std::uint8_t> pixels(std::size_t(1280) * 240, 0);
    view.PresentFrame(VideoFrame{pixels.data(), 320, 240, 1280, 1});

    EXPECT_EQ(view.CurrentPlacement().destination, (ui::Rect{0, 37.5, 400, 225}));
    parts.Engine->CycleAspectMode();
    EXPECT_EQ(view.CurrentPlacement().source, (ui::Rect{40, 0, 240, 240}));
    EXPECT_EQ(view.CurrentPlacement().destination, (ui::Rect{0, 0, 400, 300}));
    parts.Engine->CycleAspectMode();
    EXPECT_EQ(view.CurrentPlacement().destination, (ui::Rect{0, 37.5, 400, 225}));
}

} // namespace
} // namespace tavlo::player
