/*
 * Copies a layout's placement onto the view, so one call positions and shows it.
 */
#include "platform/ui/lists/CollectionReusableView.h"

namespace tavlo::ui {

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& a)
{
    setFrame(a.frame);
    setAlpha(a.alpha);
    setTransform(a.transform);
    setHidden(a.hidden);
}

} // namespace tavlo::ui
