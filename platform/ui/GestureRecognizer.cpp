/*
 * Provides the state machine and touch bookkeeping that gesture recognizers share. Touches enter
 * through track() and leave through untrack(), and their average is the gesture's location. State
 * changes go through setState(), which may refuse a start and runs the actions; reset() returns to
 * Possible silently. The base touch handlers never recognise a gesture themselves.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

#include <algorithm>

namespace tavlo::ui {

using State = GestureRecognizerState;

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Action action)
{
    actions_.push_back(std::move(action));
}

void GestureRecognizer::setView(View* view)
{
    view_ = view;
    reset();
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled) {
        // Cancelling before the reset lets actions hear that a running gesture ended, as reset()
        // runs none.
        if (state_ == State::Began || state_ == State::Changed)
            setState(State::Cancelled);
        reset();
    }
}

bool GestureRecognizer::isFinished() const
{
    return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
}

void GestureRecognizer::setState(State state)
{
    // Changed may repeat, once for each further movement; other states are reported once.
    if (state == state_ && state != State::Changed)
        return;
    // The veto is asked only when leaving Possible for Began or Ended. A refusal ends in Failed
    // without running actions, so a caller cannot assume the state it requested.
    if (state_ == State::Possible && (state == State::Began || state == State::Ended) &&
        shouldBegin && !shouldBegin(*this)) {
        state_ = State::Failed;
        return;
    }
    state_ = state;
    if (state == State::Began || state == State::Changed || state == State::Ended ||
        state == State::Cancelled) {
        // A copy, so that an action may call addTarget() during the loop.
        auto actions = actions_;
        for (auto& action : actions)
            action(*this);
    }
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (touches_.empty()) {
        // A discrete gesture is recognised as its last touch lifts; it still reports where.
        if (!hasLastLocation_)
            return {};
        return view ? view->convertPointFrom(lastRootLocation_, nullptr) : lastRootLocation_;
    }
    Point sum;
    for (const Touch* t : touches_)
        sum = sum + t->locationInView(view);
    // Touches at (0, 0) and (10, 20) give (5, 10).
    return {sum.x / touches_.size(), sum.y / touches_.size()};
}

void GestureRecognizer::track(const std::vector<Touch*>& touches)
{
    for (Touch* t : touches)
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end())
            touches_.push_back(t);
}

void GestureRecognizer::untrack(const std::vector<Touch*>& touches)
{
    if (!touches_.empty()) {
        // Taken before the touches are erased, while they still give a position. Root coordinates
        // let it be converted to any view later.
        lastRootLocation_ = locationInView(nullptr);
        hasLastLocation_ = true;
    }
    for (Touch* t : touches)
        std::erase(touches_, t);
}

void GestureRecognizer::touchesBegan(const std::vector<Touch*>& touches)
{
    track(touches);
}

void GestureRecognizer::touchesMoved(const std::vector<Touch*>&)
{}

void GestureRecognizer::touchesEnded(const std::vector<Touch*>& touches)
{
    untrack(touches);
}

void GestureRecognizer::touchesCancelled(const std::vector<Touch*>& touches)
{
    // Comes first, so actions run by the cancellation use the stored location once no touches
    // remain.
    untrack(touches);
    if (state_ == State::Began || state_ == State::Changed)
        setState(State::Cancelled);
    else if (state_ == State::Possible)
        setState(State::Failed);
}

void GestureRecognizer::reset()
{
    // Assigned directly to bypass setState(). The last location is kept.
    state_ = State::Possible;
    touches_.clear();
}

} // namespace tavlo::ui
