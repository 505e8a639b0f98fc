/*
 * Makes an image card without a picture and starts the given animation on its image view, which
 * the base constructor has already made.
 */
#include "app/shell/onboarding/OnBoardingAnimatedImageView.h"

namespace tavlo::shell {

OnBoardingAnimatedImageView::OnBoardingAnimatedImageView(
    std::shared_ptr<IImageViewAnimation> animation, std::string text, TrianglePosition position)
    : OnBoardingImageView(nullptr, std::move(text), position), animation_(std::move(animation))
{
    if (animation_)
        animation_->Animate(PicturePtr());
}

} // namespace tavlo::shell
