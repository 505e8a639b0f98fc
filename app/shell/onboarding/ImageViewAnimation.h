#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RunLoop.h"

#include <memory>
#include <vector>

namespace tavlo::shell {

// Animates the image view it is given; an animated onboarding card hands it its picture.
class IImageViewAnimation {
public:
    virtual ~IImageViewAnimation() = default;
    virtual void Animate(const std::shared_ptr<ui::ImageView>& imageView) = 0;
};

// Shows a sequence of pictures in turn, round and round, each for the same time, on the run
// loop's clock. It ends by itself once the image view is gone.
class ImageSequenceAnimation : public IImageViewAnimation {
public:
    ImageSequenceAnimation(std::vector<std::shared_ptr<ui::Image>> images, double secondsPerImage);
    ~ImageSequenceAnimation() override;

    void Animate(const std::shared_ptr<ui::ImageView>& imageView) override;

private:
    std::vector<std::shared_ptr<ui::Image>> images_;
    double secondsPerImage_;
    std::shared_ptr<ui::Timer> timer_;
};

} // namespace tavlo::shell
