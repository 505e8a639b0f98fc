#pragma once

namespace tavlo::ui {
class View;
}

namespace tavlo::kit {

// Moves the focus look from one cell to the next: focus-aware cells are told, and when asked
// the focused cell grows a little and the one that lost focus returns to its size.
class FocusHandOver {
public:
    static constexpr double kFocusedScale = 1.1;
    static constexpr double kDuration = 0.2;

    enum class Animation { None, Scale };

    // Either cell may be null when it is not on screen; that side is skipped.
    static void Apply(ui::View* previous, ui::View* next, Animation animation);
};

} // namespace tavlo::kit
