#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/images/AnimatedImage.h"

namespace tavlo::ui {

class Timer;

// An image view that plays an animated image: a key-frame animation of its contents with each
// frame's own delay, timed on the main run loop (so tests step it with their clock).
class AnimatedImageView : public ImageView {
public:
    AnimatedImageView() = default;
    explicit AnimatedImageView(std::shared_ptr<AnimatedImage> animation);
    ~AnimatedImageView() override;

    const std::shared_ptr<AnimatedImage>& animatedImage() const { return animation_; }
    // Shows the first frame and starts playing when the image has more than one.
    void setAnimatedImage(std::shared_ptr<AnimatedImage> animation);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    std::size_t currentFrameIndex() const { return frame_; }

private:
    void showFrameAt(double now);
    std::shared_ptr<AnimatedImage> animation_;
    std::shared_ptr<Timer> timer_;
    double startedAt_ = 0;
    std::size_t frame_ = 0;
};

} // namespace tavlo::ui
