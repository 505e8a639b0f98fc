#pragma once

#include "platform/ui/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavlo::ui {

// The frames of an animated image with how long each stays on screen. Immutable; shared
// between threads.
class AnimatedImage {
public:
    // A frame delay of zero, a missing one, or one too short to be meant (10 ms or less) shows
    // for this long instead, as browsers do.
    static constexpr double kDefaultFrameDelay = 0.1;

    AnimatedImage(std::vector<std::shared_ptr<Image>> frames, std::vector<double> delays,
                  int loopCount = 0);

    // Every frame of a GIF with its delay and loop count; other formats give one frame. Throws
    // std::runtime_error naming `what` when the bytes are no readable image.
    static std::shared_ptr<AnimatedImage> decode(const std::vector<std::uint8_t>& bytes,
                                                 const std::string& what = "image data");

    const std::vector<std::shared_ptr<Image>>& frames() const { return frames_; }
    // Seconds per frame, each above zero.
    const std::vector<double>& delays() const { return delays_; }
    // How often the animation plays; 0 plays for ever.
    int loopCount() const { return loopCount_; }
    double duration() const { return duration_; }
    // Where each frame starts, as a fraction of the duration (0 first).
    std::vector<double> keyTimes() const;
    // The frame showing `seconds` after the start; the last frame once all loops are done.
    std::size_t frameIndexAt(double seconds) const;
    // When the frame showing at `seconds` gives way to the next; infinity after the last loop.
    double nextChangeAfter(double seconds) const;

private:
    std::vector<std::shared_ptr<Image>> frames_;
    std::vector<double> delays_;
    int loopCount_;
    double duration_ = 0;
};

} // namespace tavlo::ui
