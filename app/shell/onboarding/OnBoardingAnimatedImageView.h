#pragma once

#include "app/shell/onboarding/ImageViewAnimation.h"
#include "app/shell/onboarding/OnBoardingImageView.h"

namespace tavlo::shell {

// An image card whose picture moves: it is made without a picture and hands its image view to
// the animation, which fills and changes it.
class OnBoardingAnimatedImageView : public OnBoardingImageView {
public:
    OnBoardingAnimatedImageView(std::shared_ptr<IImageViewAnimation> animation, std::string text,
                                TrianglePosition position);

private:
    // Kept as long as the card, so the animation lasts as long as what it animates.
    std::shared_ptr<IImageViewAnimation> animation_;
};

} // namespace tavlo::shell
