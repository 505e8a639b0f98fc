/*
 * Recognizes a press held in place: a touch starts a timer, and the gesture begins if it fires
 * while a touch is still down and hasn't strayed too far. Later movement is reported as changes.
 * Lifting the last finger ends the gesture, or fails it if the timer hadn't fired.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/ui/RunLoop.h"

#include <cmath>

namespace tavlo::ui {

using State = GestureRecognizerState;

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    // The timer's callback captures this, so it must not fire after the recognizer is gone.
    stopTimer();
}

void LongPressGestureRecognizer::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches)
{
    GestureRecognizer::touchesBegan(touches);
    if (state() != State::Possible)
        return;
    start_ = locationInView(nullptr);
    // Another finger landing before recognition restarts the wait from the new location.
    stopTimer();
    timer_ = Timer::scheduledTimer(minimumPressDuration, false, [this](Timer&) {
        timer_.reset();
        if (state() == State::Possible && !trackedTouches().empty())
            setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const std::vector<Touch*>&)
{
    if (state() == State::Possible) {
        const Point d = locationInView(nullptr) - start_;
        // A move of (6, 8) is a distance of 10; once the gesture has begun, distance no longer
        // matters.
        if (std::hypot(d.x, d.y) > allowableMovement) {
            stopTimer();
            setState(State::Failed);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches)
{
    GestureRecognizer::touchesEnded(touches);
    if (!trackedTouches().empty())
        return;
    stopTimer();
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void LongPressGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    stopTimer();
}

} // namespace tavlo::ui
