/*
 * Moves the focus look between two cells, handling the loser before the gainer, so a cell passed
 * as both ends up focused. Telling a cell and scaling it are independent steps.
 */
#include "ui/kit/lists/FocusHandOver.h"

#include "platform/ui/View.h"
#include "ui/kit/lists/FocusAwareCell.h"

namespace tavlo::kit {
namespace {

void AnimateTransform(ui::View& cell, const ui::AffineTransform& transform)
{
    // Held weakly, so the animation block does not keep a removed cell alive.
    auto weak = cell.weak_from_this();
    ui::View::animate(FocusHandOver::kDuration, [weak, transform] {
        if (auto view = weak.lock())
            view->setTransform(transform);
    });
}

} // namespace

void FocusHandOver::Apply(ui::View* previous, ui::View* next, Animation animation)
{
    if (previous) {
        if (auto* aware = dynamic_cast<FocusAwareCell*>(previous))
            aware->FocusLost();
        if (animation == Animation::Scale)
            AnimateTransform(*previous, ui::AffineTransform::identity());
    }
    if (next) {
        if (auto* aware = dynamic_cast<FocusAwareCell*>(next))
            aware->FocusGained();
        // The scale is absolute: a cell 100 wide is drawn 110 wide, however often it gains focus.
        if (animation == Animation::Scale)
            AnimateTransform(*next, ui::AffineTransform::scale(kFocusedScale, kFocusedScale));
    }
}

} // namespace tavlo::kit
