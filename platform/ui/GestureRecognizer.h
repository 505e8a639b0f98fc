#pragma once

#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavlo::ui {

class View;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };
constexpr GestureRecognizerState kGestureRecognized = GestureRecognizerState::Ended;

// Turns raw touches on a view into a gesture. Discrete gestures go from Possible to Ended
// (recognised) or Failed; continuous ones through Began and Changed to Ended or Cancelled.
// Actions run on each transition to Began, Changed, Ended and Cancelled. The window resets a
// recogniser to Possible once all its touches have ended.
class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();

    void addTarget(Action action);
    GestureRecognizerState state() const { return state_; }
    View* view() const { return view_; }
    void setView(View* view);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Asked before leaving Possible; false makes the recogniser fail.
    std::function<bool(GestureRecognizer&)> shouldBegin;

    // Centroid of the touches being tracked, in `view`'s coordinates (null: window).
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    virtual void touchesBegan(const std::vector<Touch*>& touches);
    virtual void touchesMoved(const std::vector<Touch*>& touches);
    virtual void touchesEnded(const std::vector<Touch*>& touches);
    virtual void touchesCancelled(const std::vector<Touch*>& touches);
    // Back to Possible, forgetting touches.
    virtual void reset();
    bool isFinished() const;

protected:
    void setState(GestureRecognizerState state);
    void track(const std::vector<Touch*>& touches);
    void untrack(const std::vector<Touch*>& touches);
    const std::vector<Touch*>& trackedTouches() const { return touches_; }

private:
    std::vector<Action> actions_;
    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::vector<Touch*> touches_;
    Point lastRootLocation_;
    bool hasLastLocation_ = false;
};

} // namespace tavlo::ui
