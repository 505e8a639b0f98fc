#pragma once

#include "platform/base/Event.h"
#include "platform/ui/Geometry.h"

namespace tavlo::ui {

// What a keyboard notification carries. A desktop has a hardware keyboard, so the frame is
// empty and nothing animates; forms that move out of the keyboard's way simply stay put.
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double animationDuration = 0;
};

// The keyboard will-show / will-hide notifications, raised by the window when a view that takes
// typed text gains or loses focus. Main thread only.
class KeyboardNotifications {
public:
    static base::Event<KeyboardInfo>& willShow();
    static base::Event<KeyboardInfo>& didShow();
    static base::Event<KeyboardInfo>& willHide();
    static base::Event<KeyboardInfo>& didHide();
};

} // namespace tavlo::ui
