/*
 * Turns tracked touches into a drag translation with a velocity, and the distance between two
 * fingers into a scale with a velocity. The touch handlers take samples in window coordinates,
 * update the stored start and last values, then step the state from Possible to Began and Changed,
 * and on to Ended or Failed. The base class handler runs before the touch count is used to decide
 * anything about the new set of fingers. Conversion to a view happens only when a value is read.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/View.h"

#include <cmath>

namespace tavlo::ui {

using State = GestureRecognizerState;

Point PanGestureRecognizer::windowDeltaToView(Point delta, const View* view) const
{
    if (!view)
        return delta;
    // Converting both points and subtracting cancels the view's position. For a view at (100, 0)
    // drawn at double size, a delta of (20, 0) gives (-40, 0) minus (-50, 0), which is (10, 0).
    const Point a = view->convertPointFrom({0, 0}, nullptr);
    const Point b = view->convertPointFrom(delta, nullptr);
    return b - a;
}

Point PanGestureRecognizer::translationInView(const View* view) const
{
    // After the last lift there is no live centroid, so the last recorded one keeps the
    // translation readable in the Ended action.
    if (numberOfTouches() == 0)
        return windowDeltaToView(lastLocation_ - start_, view);
    return windowDeltaToView(locationInView(nullptr) - start_, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    const Point current = numberOfTouches() ? locationInView(nullptr) : lastLocation_;
    const Point inWindow =
        view ? view->convertPointTo(translation, nullptr) - view->convertPointTo({0, 0}, nullptr)
             : translation;
    // Moves the start instead of storing an offset: at 150 with 20 wanted, it becomes 130.
    start_ = current - inWindow;
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    return windowDeltaToView(velocity_, view);
}

void PanGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches)
{
    // Must be read before the base class adds the new touches.
    const bool first = numberOfTouches() == 0;
    GestureRecognizer::touchesBegan(touches);
    if (numberOfTouches() > maximumNumberOfTouches) {
        if (state() == State::Possible)
            setState(State::Failed);
        return;
    }
    // A new finger moves the centroid; keep the translation continuous.
    const Point loc = locationInView(nullptr);
    if (first) {
        start_ = loc;
    } else {
        // If the centroid jumps from 100 to 130, a start of 80 becomes 110 and the translation
        // stays 20.
        start_ = start_ + (loc - lastLocation_);
    }
    lastLocation_ = loc;
    lastTime_ = touches.empty() ? 0 : touches.front()->timestamp;
}

void PanGestureRecognizer::touchesMoved(const std::vector<Touch*>& touches)
{
    if (isFinished() || touches.empty())
        return;
    const Point loc = locationInView(nullptr);
    const double time = touches.front()->timestamp;
    // Equal timestamps would divide by zero, so the earlier velocity is kept.
    if (time > lastTime_) {
        const double dt = time - lastTime_;
        velocity_ = {(loc.x - lastLocation_.x) / dt, (loc.y - lastLocation_.y) / dt};
    }
    lastLocation_ = loc;
    lastTime_ = time;
    if (state() == State::Possible) {
        const Point d = loc - start_;
        // The start is not moved here, so the first reported translation already includes the
        // threshold distance.
        if (numberOfTouches() >= minimumNumberOfTouches && std::hypot(d.x, d.y) >= kHysteresis)
            setState(State::Began);
    } else {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches)
{
    GestureRecognizer::touchesEnded(touches);
    if (numberOfTouches() > 0) {
        lastLocation_ = locationInView(nullptr);
        return;
    }
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    velocity_ = {};
}

double PinchGestureRecognizer::spread() const
{
    const auto& t = trackedTouches();
    // Zero means no usable distance; touchesMoved refuses it as a divisor.
    if (t.size() < 2)
        return 0;
    const Point d = t[0]->windowLocation - t[1]->windowLocation;
    return std::hypot(d.x, d.y);
}

void PinchGestureRecognizer::setScale(double scale)
{
    // Rebases at the current finger distance: after setScale(1) at 200 points apart, spreading to
    // 300 gives 1.5.
    scale_ = scale;
    base_ = scale;
    startSpread_ = spread();
}

void PinchGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches)
{
    GestureRecognizer::touchesBegan(touches);
    if (trackedTouches().size() == 2) {
        startSpread_ = spread();
        base_ = scale_;
        lastTime_ = touches.empty() ? 0 : touches.front()->timestamp;
    } else if (trackedTouches().size() > 2 && state() == State::Possible) {
        setState(State::Failed);
    }
}

void PinchGestureRecognizer::touchesMoved(const std::vector<Touch*>& touches)
{
    if (isFinished() || trackedTouches().size() < 2 || startSpread_ <= 0 || touches.empty())
        return;
    const double next = base_ * spread() / startSpread_;
    const double time = touches.front()->timestamp;
    if (time > lastTime_)
        velocity_ = (next - scale_) / (time - lastTime_);
    lastTime_ = time;
    scale_ = next;
    if (state() == State::Possible) {
        if (std::abs(scale_ - 1) >= kHysteresis)
            setState(State::Began);
    } else {
        setState(State::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches)
{
    GestureRecognizer::touchesEnded(touches);
    if (trackedTouches().size() >= 2)
        return;
    // One remaining finger ends an active pinch, but a pinch that has not begun waits for a second
    // finger until all are up.
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible && trackedTouches().empty())
        setState(State::Failed);
}

void PinchGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    scale_ = base_ = 1;
    velocity_ = 0;
    startSpread_ = 0;
}

} // namespace tavlo::ui
