/*
 * Brings the engine up to date and converts a guide's solved rect to its owner's coordinates;
 * placement changes are queued as dirty pins.
 */
#include "platform/ui/LayoutGuide.h"

#include "platform/ui/LayoutEngine.h"
#include "platform/ui/View.h"

namespace tavlo::ui {

Rect LayoutGuide::layoutFrame()
{
    LayoutEngine::shared().update();
    Rect r = solvedRect();
    if (owner_) {
        const Rect o = owner_->solvedRect();
        r.origin = r.origin - o.origin;
    }
    return r;
}

void LayoutGuide::placementChanged()
{
    LayoutEngine::shared().pinsChanged(this);
}

} // namespace tavlo::ui
