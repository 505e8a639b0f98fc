#pragma once

#include "platform/ui/lists/CollectionViewLayoutAttributes.h"

#include <optional>
#include <vector>

namespace tavlo::ui {

class CollectionView;

// Decides where a collection's cells and supplementary views go. The collection view calls
// prepareLayout when the layout is invalid, then asks for the content size and for the
// attributes of what meets the visible rectangle.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;

    CollectionView* collectionView() const { return collectionView_; }
    virtual void prepareLayout() {}
    virtual Size collectionViewContentSize() const = 0;
    virtual std::vector<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(Rect rect) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForItemAtIndexPath(IndexPath indexPath) const;
    virtual std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryView(const std::string& kind, IndexPath indexPath) const;
    // The default asks again when the collection's size changes.
    virtual bool shouldInvalidateLayoutForBoundsChange(Rect newBounds) const;
    void invalidateLayout();
    bool isInvalid() const { return invalid_; }

    // For CollectionView.
    void attach(CollectionView* collectionView);
    void prepareIfNeeded();

private:
    CollectionView* collectionView_ = nullptr;
    bool invalid_ = true;
    Size preparedSize_;
};

} // namespace tavlo::ui
