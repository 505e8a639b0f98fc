#pragma once

#include "player/PlayerServices.h"
#include "player/VideoFrame.h"

#include <cstddef>
#include <memory>

namespace tavlo::player {

// The video surface that decodes into memory: it installs libVLC's video callbacks on the media
// player, lets the decoder write into a small ring of buffers, and after each displayed picture
// wakes the main thread, which hands the newest picture to the frame sink. The callbacks only
// move buffer indices under a short lock; they never call back into libVLC.
// Must outlive the media player it is given (the engine keeps it).
class VideoFrameOutput : public IVideoSurface {
public:
    static constexpr std::size_t kMinimumBufferCount = 3;

    explicit VideoFrameOutput(std::shared_ptr<IFrameSink> sink,
                              std::size_t bufferCount = kMinimumBufferCount);
    ~VideoFrameOutput() override;
    VideoFrameOutput(const VideoFrameOutput&) = delete;
    VideoFrameOutput& operator=(const VideoFrameOutput&) = delete;

    void SetMediaPlayer(libvlc_media_player_t* player) override;

    std::size_t BufferCount() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace tavlo::player
