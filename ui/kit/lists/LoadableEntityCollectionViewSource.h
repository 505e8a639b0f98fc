#pragma once

#include "ui/kit/lists/ActionableEntityCollectionViewSource.h"
#include "ui/kit/lists/DisplayedItems.h"
#include "ui/kit/lists/LoadableEntity.h"

namespace tavlo::kit {

// Tells each item that can load to load while its cell shows and to stop once it has gone;
// failures of an item are dropped so the collection goes on scrolling.
template <typename T>
class LoadableEntityCollectionViewSource : public ActionableEntityCollectionViewSource<T> {
public:
    using ActionableEntityCollectionViewSource<T>::ActionableEntityCollectionViewSource;

    void willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell,
                         ui::IndexPath indexPath) override
    {
        displayed_.WillDisplay(&cell, this->Items(), indexPath);
    }
    void didEndDisplayingCell(ui::CollectionView&, ui::CollectionViewCell& cell,
                              ui::IndexPath indexPath) override
    {
        displayed_.DidEndDisplaying(&cell, this->Items(), indexPath);
    }

private:
    DisplayedItems<T> displayed_;
};

} // namespace tavlo::kit
