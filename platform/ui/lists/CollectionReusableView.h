#pragma once

#include "platform/ui/lists/CollectionViewLayoutAttributes.h"
#include "platform/ui/lists/ReusableView.h"

namespace tavlo::ui {

// A view a collection places by layout attributes: cells and supplementary views.
class CollectionReusableView : public ReusableView {
public:
    // Takes the frame, alpha, transform and visibility; layouts with their own attributes
    // override it to read more.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);
};

} // namespace tavlo::ui
