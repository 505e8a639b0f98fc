#pragma once

#include "platform/ui/VisualEffectView.h"

#include <memory>

namespace tavlo::channels {

// The frosted backdrop the player's panels share: a blur filling the view and, inside it, a
// vibrancy layer of the same blur whose content view takes the panel's own views.
struct FrostedBackground {
    std::shared_ptr<ui::VisualEffectView> blur;
    std::shared_ptr<ui::VisualEffectView> vibrancy;

    // Adds both to `view`, pinned to its edges and to each other's.
    static FrostedBackground Fill(ui::View& view, ui::BlurStyle style);
};

} // namespace tavlo::channels
