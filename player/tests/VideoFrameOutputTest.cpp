/*
 * Plays the test clip through the real engine into a recording sink and checks the size, row
 * pitch, order and colour bytes of the pictures. The sink reduces each frame to a few numbers
 * while it is being presented, and the test compares them only after the engine has been
 * destroyed. The main loop is pumped until five frames have come in.
 */
#include "player/VideoFrameOutput.h"

#include "platform/async/MainThread.h"
#include "player/PlayerEngine.h"
#include "player/tests/PlayerTestSupport.h"

#include <gtest/gtest.h>
#include <vlc/vlc.h>

#include <array>
#include <set>

namespace tavlo::player {
namespace {

using namespace testing;

// Keeps samples instead of the frame's data pointer, so the checks do not depend on how long the
// pixel buffer stays valid.
class RecordingSink : public IFrameSink {
public:
    struct Seen {
        unsigned width, height, pitch;
        std::uint64_t sequence;
        std::size_t distinctPixels;
        std::array<std::uint8_t, 3> blueBar; // bytes 0..2 of the pixel
        std::array<std::uint8_t, 3> cyanBar;
    };
    std::vector<Seen> Frames;

    void PresentFrame(const VideoFrame& frame) override
    {
        // Sampling every eighth pixel both ways gives 20 x 15 = 300 samples for a 160x120 picture.
        // The fourth byte of a pixel is left out, so it cannot make equal colours look different.
        std::set<std::uint32_t> pixels;
        for (unsigned y = 0; y < frame.Height; y += 8)
            for (unsigned x = 0; x < frame.Width; x += 8) {
                const auto* p = frame.Data + std::size_t(y) * frame.Pitch + x * 4;
                pixels.insert(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                              std::uint32_t(p[2]) << 16);
            }
        // Row 60 of the test pattern crosses a pure blue bar at x = 65 and a cyan one at x = 25.
        const auto* blue = frame.Data + 60 * std::size_t(frame.Pitch) + 65 * 4;
        // Rows are Pitch bytes apart: with a pitch of 640 this pixel starts at 60 * 640 + 25 * 4 =
        // 38500. The fixed positions need a picture at least 66 pixels wide and 61 rows high.
        const auto* cyan = frame.Data + 60 * std::size_t(frame.Pitch) + 25 * 4;
        Frames.push_back(Seen{frame.Width,
                              frame.Height,
                              frame.Pitch,
                              frame.Sequence,
                              pixels.size(),
                              {blue[0], blue[1], blue[2]},
                              {cyan[0], cyan[1], cyan[2]}});
    }
};

TEST(VideoFrameOutputTest, DeliversDecodedPicturesInRv32AtTheClipSize)
{
    auto sink = std::make_shared<RecordingSink>();
    // One buffer is requested, and the output raises that to its minimum.
    auto output = std::make_shared<VideoFrameOutput>(sink, 1);
    EXPECT_EQ(output->BufferCount(), VideoFrameOutput::kMinimumBufferCount);
    {
        PlayerEngine engine(std::make_shared<FixedOptions>(TestEngineOptions(true)), output,
                            nullptr, nullptr, FastSettings());
        engine.Play(FileUri(TestClip()));
        libvlc_media_player_set_rate(engine.MediaPlayer(), 0.25f);
        ASSERT_TRUE(PumpUntil([&] { return sink->Frames.size() >= 5; }));
    }
    // Hand-overs may still be queued after the engine is gone; running them now puts them under
    // the checks below.
    async::MainThread::Instance().RunPending();

    std::uint64_t lastSequence = 0;
    for (const auto& frame : sink->Frames) {
        EXPECT_EQ(frame.width, 160u);
        EXPECT_EQ(frame.height, 120u);
        EXPECT_GE(frame.pitch, 160u * 4);
        EXPECT_EQ(frame.pitch % 32, 0u);
        // Gaps are fine, repeats are not: 1, 2, 5 passes and 1, 2, 2 fails. The first number must
        // be at least 1.
        EXPECT_GT(frame.sequence, lastSequence) << "only newer pictures are handed over";
        lastSequence = frame.sequence;
        EXPECT_GT(frame.distinctPixels, 8u) << "a real picture, not a blank buffer";
        // Bytes in memory order B, G, R: blue is (high, low, low), cyan (high, high, low).
        EXPECT_GT(frame.blueBar[0], 180);
        // The limits are loose because lossy encoding and colour conversion do not bring back
        // exact 255 and 0.
        EXPECT_LT(frame.blueBar[2], 80);
        EXPECT_GT(frame.cyanBar[0], 180);
        EXPECT_GT(frame.cyanBar[1], 180);
        EXPECT_LT(frame.cyanBar[2], 80);
    }
}

} // namespace
} // namespace tavlo::player
