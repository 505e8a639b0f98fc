#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

namespace tavlo::ui {

class DynamicItem;

// One rule of a dynamic animator. Each step it adds accelerations to its items; the animator
// integrates them.
class DynamicBehavior {
public:
    virtual ~DynamicBehavior() = default;
    virtual std::vector<std::shared_ptr<DynamicItem>> items() const = 0;
    // The acceleration this behaviour gives `item` at `position` moving with `velocity`.
    virtual Point acceleration(const DynamicItem& item, Point position, Point velocity) const = 0;
    // Where the item comes to rest under this behaviour alone (for the rest test).
    virtual Point restingPosition(const DynamicItem& item, Point position) const = 0;
};

} // namespace tavlo::ui
