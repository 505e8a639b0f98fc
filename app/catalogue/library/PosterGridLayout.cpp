#include "app/catalogue/library/PosterGridLayout.h"

#include "platform/ui/lists/CollectionView.h"

#include <algorithm>

namespace tavlo::catalogue {

ui::Size PosterGridLayout::ItemSizeForWidth(double width)
{
    const int columns = ColumnsForWidth(width);
    const double column = width / columns;
    const double itemWidth = std::max(1.0, column - kVerticalInset * columns);
    return {itemWidth, column + itemWidth / 3};
}

void PosterGridLayout::prepareLayout()
{
    scrollDirection = ui::CollectionViewScrollDirection::Vertical;
    minimumLineSpacing = 0;
    minimumInteritemSpacing = 0;
    sectionInset = {kVerticalInset, kHorizontalInset, kVerticalInset, kHorizontalInset};
    if (auto* view = collectionView())
        itemSize = ItemSizeForWidth(view->frame().size.width);
    CollectionViewFlowLayout::prepareLayout();
}

} // namespace tavlo::catalogue
