#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace tavlo::ui {
class VisualEffectView;
}

namespace tavlo::channels {

// The small frosted handle at the leading edge of the full-screen player that marks where the
// zapping panel comes from. The player view places it, rounds it and reacts to taps on it.
class TavloZappingAnchorView : public ui::View {
public:
    // The tag of every anchor; the player view hides the anchor with its controls by this tag.
    static constexpr int AnchorViewTag = 124357698;

    TavloZappingAnchorView();

private:
    std::shared_ptr<ui::VisualEffectView> blur_;
    std::shared_ptr<ui::VisualEffectView> vibrancy_;
};

} // namespace tavlo::channels
