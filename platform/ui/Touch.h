#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>

namespace tavlo::ui {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger (or the mouse) over its life, from began to ended or cancelled. Locations are in
// window (root view) coordinates; locationInView converts.
struct Touch {
    std::int64_t identifier = 0;
    TouchPhase phase = TouchPhase::Began;
    Point windowLocation;
    Point previousWindowLocation;
    double timestamp = 0; // seconds on the run loop clock
    int tapCount = 1;
    View* view = nullptr; // the view hit when the touch began

    Point locationInView(const View* v) const;
    Point previousLocationInView(const View* v) const;
};

} // namespace tavlo::ui
