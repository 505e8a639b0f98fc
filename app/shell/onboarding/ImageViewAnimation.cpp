/*
 * Steps an image view through a list of pictures with a repeating timer. Animate shows the first
 * picture at once; the timer's callback shows the others from its own copy of the list, so it
 * reads nothing from the animation object. The timer is stopped by a new Animate, by the
 * destructor, or by the callback itself once the view is gone.
 */
#include "app/shell/onboarding/ImageViewAnimation.h"

namespace tavlo::shell {

ImageSequenceAnimation::ImageSequenceAnimation(std::vector<std::shared_ptr<ui::Image>> images,
                                               double secondsPerImage)
    : images_(std::move(images)), secondsPerImage_(secondsPerImage)
{}

ImageSequenceAnimation::~ImageSequenceAnimation()
{
    if (timer_)
        timer_->invalidate();
}

void ImageSequenceAnimation::Animate(const std::shared_ptr<ui::ImageView>& imageView)
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    if (images_.empty() || !imageView)
        return;
    imageView->setImage(images_.front());
    if (images_.size() < 2)
        return;
    std::weak_ptr<ui::ImageView> weak = imageView;
    // Picture 0 is already on show, so the timer starts with 1; three pictures then run 1, 2, 0,
    // 1.
    auto next = std::make_shared<std::size_t>(1);
    timer_ = ui::Timer::scheduledTimer(secondsPerImage_, true,
                                       [weak, next, images = images_](ui::Timer& timer) {
                                           auto view = weak.lock();
                                           if (!view) {
                                               timer.invalidate();
                                               return;
                                           }
                                           view->setImage(images[*next]);
                                           *next = (*next + 1) % images.size();
                                       });
}

} // namespace tavlo::shell
