#pragma once

#include "platform/ui/Animator.h"
#include "platform/ui/Geometry.h"

namespace tavlo::kit {

enum class KeyboardVisibility { Hidden, Shown };

// What the host reports when an on-screen keyboard is about to appear or disappear: where it
// starts and ends, and the timing of its own animation.
struct KeyboardNotification {
    KeyboardVisibility visibility = KeyboardVisibility::Shown;
    ui::Rect beginFrame;
    ui::Rect endFrame;
    double duration = 0.25;
    ui::AnimationOptions curve = ui::AnimationOptions::CurveEaseInOut;
};

} // namespace tavlo::kit
