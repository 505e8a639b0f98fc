#include "player/views/PlayerVideoView.h"

#include "platform/render/Renderer.h"
#include "player/views/tests/PlayerViewsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

// A 4x2 picture of one colour in RV32 rows of `pitch` bytes.
std::shared_ptr<std::vector<std::uint8_t>> Picture(std::uint32_t xrgb, unsigned pitch = 32)
{
    auto pixels = std::make_shared<std::vector<std::uint8_t>>(std::size_t(pitch) * 2);
    for (unsigned row = 0; row < 2; ++row)
        for (unsigned x = 0; x < 4; ++x)
            std::memcpy(pixels->data() + row * pitch + x * 4, &xrgb, 4);
    return pixels;
}

void Fill(std::vector<std::uint8_t>& pixels, std::uint32_t xrgb)
{
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4)
        std::memcpy(pixels.data() + at, &xrgb, 4);
}

// The picture is drawn straight from a buffer whose owner keeps it (the decoder's buffer on
// show): no copy, and the owner is held until the next picture. A picture without an owner is
// valid only during the call, so it is copied. Either way the bars are black and whatever lies
// under the view is not drawn.
TEST(PlayerVideoView, DrawsAnOwnedPictureWithoutCopyingItAndCopiesOneWithoutAnOwner)
{
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 80, 20});
    root->setBackgroundColor(ui::Color::white());
    auto video = std::make_shared<PlayerVideoView>();
    video->setFrame(root->bounds());
    root->addSubview(video);
    render::Renderer renderer({80, 20}, 1);
    auto colourAt = [&](int x, int y) { return renderer.pixelAt(x, y) & 0xffffffu; };

    auto decoded = Picture(0x00ff00);
    video->PresentFrame(VideoFrame{decoded->data(), 4, 2, 32, 1, decoded});
    renderer.render(*root);
    EXPECT_EQ(colourAt(40, 10), 0x00ff00u);
    EXPECT_EQ(colourAt(5, 10), 0u) << "the bars beside a 2:1 picture in a 4:1 view are black";
    // Scaled tenfold, the picture's first and last pixels are its own colour, not a blend with
    // what the window held before (nothing is drawn under the video).
    EXPECT_EQ(colourAt(19, 10), 0u);
    for (const auto& [x, y] : {std::pair{20, 0}, std::pair{59, 19}})
        EXPECT_EQ(colourAt(x, y), 0x00ff00u) << x << "," << y;
    EXPECT_EQ(renderer.lastDrawnViewCount(), 1u) << "the root under the video is not drawn";
    // The decoder writes its next picture into the same buffer and hands it over again.
    Fill(*decoded, 0x0000ff);
    video->PresentFrame(VideoFrame{decoded->data(), 4, 2, 32, 2, decoded});
    renderer.render(*root);
    EXPECT_EQ(colourAt(40, 10), 0x0000ffu);
    EXPECT_GT(decoded.use_count(), 1) << "the buffer on show is held";

    auto passing = Picture(0xff0000, 16);
    video->PresentFrame(VideoFrame{passing->data(), 4, 2, 16, 3});
    Fill(*passing, 0xffffff); // after the call the sender may reuse its memory
    renderer.render(*root);
    EXPECT_EQ(colourAt(40, 10), 0xff0000u);

    video->ClearPicture();
    EXPECT_EQ(decoded.use_count(), 1) << "a cleared view gives the decoder's buffers back";
    renderer.render(*root);
    EXPECT_EQ(colourAt(40, 10), 0u);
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
