#pragma once

#include "platform/ui/lists/CollectionViewDelegate.h"
#include "platform/ui/lists/CollectionViewLayout.h"

#include <vector>

namespace tavlo::ui {

class CollectionViewFlowLayout;

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Sizes a flow layout asks per item and per section; a collection's delegate may implement it.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    static constexpr double kUseLayoutValue = -1;
    // A negative width or height takes the layout's itemSize.
    virtual Size sizeForItem(CollectionView&, CollectionViewFlowLayout&, IndexPath)
    {
        return {-1, -1};
    }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView&, CollectionViewFlowLayout&,
                                                      int)
    {
        return {};
    }
    virtual double minimumLineSpacingForSection(CollectionView&, CollectionViewFlowLayout&, int)
    {
        return kUseLayoutValue;
    }
    virtual double minimumInteritemSpacingForSection(CollectionView&, CollectionViewFlowLayout&,
                                                     int)
    {
        return kUseLayoutValue;
    }
    virtual Size referenceSizeForHeader(CollectionView&, CollectionViewFlowLayout&, int)
    {
        return {-1, -1};
    }
    virtual Size referenceSizeForFooter(CollectionView&, CollectionViewFlowLayout&, int)
    {
        return {-1, -1};
    }
};

// Items in lines that wrap: rows when scrolling vertically, columns when horizontally. Full
// lines spread their items over the width; each section may have a header and a footer.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    Size headerReferenceSize;
    Size footerReferenceSize;
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;

    void prepareLayout() override;
    Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(Rect rect) const override;
    std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForItemAtIndexPath(IndexPath indexPath) const override;
    std::optional<CollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryView(const std::string& kind,
                                         IndexPath indexPath) const override;
    bool shouldInvalidateLayoutForBoundsChange(Rect newBounds) const override;

private:
    // One row (or column) of items along the scrolling axis.
    struct Line {
        double start, end;
        std::size_t first, count;
    };
    bool vertical() const { return scrollDirection == CollectionViewScrollDirection::Vertical; }
    std::vector<CollectionViewLayoutAttributes> items_;
    std::vector<std::size_t> sectionFirstItem_;
    std::vector<Line> lines_;
    std::vector<CollectionViewLayoutAttributes> supplementary_;
    Size contentSize_;
    double preparedCross_ = -1;
};

} // namespace tavlo::ui
