/*
 * Counts taps and moves the recognizer to recognized or failed. Each touch down restarts one
 * timer, which limits both how long fingers stay down and how long the next tap may take. Lifting
 * the last finger completes a tap, while moving too far, extra fingers or the timer running out
 * fails the gesture.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/RunLoop.h"

#include <cmath>

namespace tavlo::ui {

using State = GestureRecognizerState;

TapGestureRecognizer::~TapGestureRecognizer()
{
    // The timer's callback holds a raw this, so it must not outlive the recognizer.
    if (timer_)
        timer_->invalidate();
}

void TapGestureRecognizer::armTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_ = Timer::scheduledTimer(kMaximumInterval, false, [this](Timer&) {
        timer_.reset();
        fail();
    });
}

void TapGestureRecognizer::fail()
{
    // Once the gesture is decided, a late timer or movement must not overwrite the result.
    if (state() == State::Possible)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches)
{
    GestureRecognizer::touchesBegan(touches);
    if (state() != State::Possible)
        return;
    if (int(trackedTouches().size()) > numberOfTouchesRequired) {
        fail();
        return;
    }
    // Set by the first tap only, so later taps must also land near it.
    if (taps_ == 0)
        start_ = locationInView(nullptr);
    armTimer();
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch*>& touches)
{
    for (const Touch* t : touches) {
        const Point d = t->windowLocation - start_;
        if (std::hypot(d.x, d.y) > kMaximumMovement)
            fail();
    }
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches)
{
    const bool enoughTouches = int(trackedTouches().size()) == numberOfTouchesRequired;
    GestureRecognizer::touchesEnded(touches);
    if (state() != State::Possible || !trackedTouches().empty())
        return;
    if (!enoughTouches) {
        fail();
        return;
    }
    if (++taps_ >= numberOfTapsRequired) {
        if (timer_)
            timer_->invalidate();
        timer_.reset();
        setState(kGestureRecognized);
    } else {
        armTimer();
    }
}

void TapGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    taps_ = 0;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

} // namespace tavlo::ui
