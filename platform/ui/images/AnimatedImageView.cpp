/*
 * Plays frames through a chain of one-shot timers: showFrameAt shows the frame due and arms a
 * timer for the next change, whose callback leads back to it while its weak reference to the view
 * holds. Elapsed time is measured from startedAt_, so a late callback skips frames and does not
 * slow the animation.
 */
#include "platform/ui/images/AnimatedImageView.h"

#include "platform/ui/RunLoop.h"

#include <cmath>

namespace tavlo::ui {

AnimatedImageView::AnimatedImageView(std::shared_ptr<AnimatedImage> animation)
{
    setAnimatedImage(std::move(animation));
}

AnimatedImageView::~AnimatedImageView()
{
    if (timer_)
        timer_->invalidate();
}

void AnimatedImageView::setAnimatedImage(std::shared_ptr<AnimatedImage> animation)
{
    // A timer left in place would make startAnimating return early and keep the old image's start
    // time.
    stopAnimating();
    animation_ = std::move(animation);
    frame_ = 0;
    setImage(animation_ ? animation_->frames().front() : nullptr);
    invalidateIntrinsicContentSize();
    if (animation_ && animation_->frames().size() > 1)
        startAnimating();
}

void AnimatedImageView::startAnimating()
{
    if (timer_ || !animation_ || animation_->frames().size() < 2)
        return;
    startedAt_ = RunLoop::main().now();
    showFrameAt(startedAt_);
}

void AnimatedImageView::stopAnimating()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void AnimatedImageView::showFrameAt(double now)
{
    const double elapsed = now - startedAt_;
    frame_ = animation_->frameIndexAt(elapsed);
    setImage(animation_->frames()[frame_]);
    const double next = animation_->nextChangeAfter(elapsed);
    // Clearing the timer after the last loop makes isAnimating false and lets startAnimating play
    // again from the beginning.
    if (!std::isfinite(next)) {
        timer_.reset();
        return;
    }
    // One timer per frame change rather than a callback every display frame.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = std::make_shared<Timer>(next - elapsed, false, [this, weak](Timer&) {
        if (!weak.expired())
            showFrameAt(RunLoop::main().now());
    });
    // The date is counted from startedAt_, so time spent since `now` was read does not push the
    // change back.
    timer_->setFireDate(startedAt_ + next);
    RunLoop::main().addTimer(timer_);
}

} // namespace tavlo::ui
