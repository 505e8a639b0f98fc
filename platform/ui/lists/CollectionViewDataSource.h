/*
 * Defines what a collection asks of its data; only the item count and the cells must be supplied,
 * as the rest has defaults.
 */
#pragma once

#include "platform/ui/lists/CollectionReusableView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/IndexPath.h"

#include <memory>
#include <string>

namespace tavlo::ui {

// Declared only, because CollectionView.h includes this header.
class CollectionView;

// What a collection shows: sections, items and their cells, and supplementary views.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&,
                                                            IndexPath indexPath) = 0;
    virtual std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElement(CollectionView&, const std::string& /*kind*/, IndexPath)
    {
        // Null tells the collection to leave this element out.
        return nullptr;
    }
};

} // namespace tavlo::ui
