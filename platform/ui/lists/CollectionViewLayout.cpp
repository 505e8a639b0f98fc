/*
 * Supplies the default lookups and the invalidation cycle that concrete layouts build on.
 * Attaching or invalidating marks the layout stale, and prepareIfNeeded then runs prepareLayout
 * once and remembers the size it was prepared for.
 */
#include "platform/ui/lists/CollectionViewLayout.h"

#include "platform/ui/lists/CollectionView.h"

namespace tavlo::ui {

std::optional<CollectionViewLayoutAttributes>
CollectionViewLayout::layoutAttributesForItemAtIndexPath(IndexPath indexPath) const
{
    // Layouts without an index search the whole content.
    for (auto& a : layoutAttributesForElementsInRect({{0, 0}, collectionViewContentSize()}))
        if (a.category == CollectionElementCategory::Cell && a.indexPath == indexPath)
            return a;
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewLayout::layoutAttributesForSupplementaryView(const std::string& kind,
                                                           IndexPath indexPath) const
{
    // Unlike a search by section alone, this needs the whole index path to match, row included.
    for (auto& a : layoutAttributesForElementsInRect({{0, 0}, collectionViewContentSize()}))
        if (a.category == CollectionElementCategory::SupplementaryView && a.elementKind == kind &&
            a.indexPath == indexPath)
            return a;
    return std::nullopt;
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(Rect newBounds) const
{
    return newBounds.size != preparedSize_;
}

void CollectionViewLayout::invalidateLayout()
{
    invalid_ = true;
    if (collectionView_)
        collectionView_->setNeedsLayout();
}

void CollectionViewLayout::attach(CollectionView* collectionView)
{
    // A plain pointer that this class never deletes; frames prepared for a previous collection are
    // marked stale.
    collectionView_ = collectionView;
    invalid_ = true;
}

void CollectionViewLayout::prepareIfNeeded()
{
    if (!invalid_)
        return;
    // Cleared before prepareLayout runs, so an invalidation made during preparation survives and
    // causes another pass.
    invalid_ = false;
    if (collectionView_)
        preparedSize_ = collectionView_->bounds().size;
    prepareLayout();
}

} // namespace tavlo::ui
