/*
 * Lets a collection's owner follow cells as they appear and disappear and take part in selection,
 * through hooks with default bodies.
 */
#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/IndexPath.h"

namespace tavlo::ui {

class CollectionView;

// Display and selection of a collection; every call is optional.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, IndexPath) {}
    // Unless overridden, selection is allowed; among these hooks, this one alone returns an
    // answer.
    virtual bool shouldSelectItem(CollectionView&, IndexPath) { return true; }
    virtual void didSelectItem(CollectionView&, IndexPath) {}
    virtual void didDeselectItem(CollectionView&, IndexPath) {}
};

} // namespace tavlo::ui
