#pragma once

#include "app/shell/onboarding/BaseOnBoardingChildView.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <vector>

namespace tavlo::shell {

// Where a card of a given size goes beside a target: the frame each position gives it (as the
// overlay places it, 16 points away), and the first of the preferred positions whose frame lies
// wholly inside the overlay's area without covering the target or the cards already placed.
class OnBoardingCardPlacement {
public:
    static ui::Rect CardFrame(TrianglePosition position, ui::Rect target, ui::Size size);
    static std::optional<TrianglePosition>
    ChoosePosition(const std::vector<TrianglePosition>& preferred, ui::Rect target, ui::Size size,
                   ui::Rect area, const std::vector<ui::Rect>& placed);
};

} // namespace tavlo::shell
