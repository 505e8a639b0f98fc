/*
 * Works out a poster size from the collection's width and a column count. SetDevice stores the
 * device and orientation and invalidates the layout when either changes; prepareLayout then
 * combines them with the current width.
 */
#include "app/catalogue/library/PosterGridLayout.h"

#include "platform/ui/lists/CollectionView.h"

#include <algorithm>

namespace tavlo::catalogue {

int PosterGridLayout::Columns(double width, ui::UserInterfaceIdiom idiom,
                              ui::InterfaceOrientation orientation)
{
    if (idiom == ui::UserInterfaceIdiom::Phone)
        return orientation == ui::InterfaceOrientation::Portrait ? 2 : 4;
    return width <= kNarrowWidth ? 2 : 4;
}

void PosterGridLayout::SetDevice(ui::UserInterfaceIdiom idiom, ui::InterfaceOrientation orientation)
{
    if (idiom == idiom_ && orientation == orientation_)
        return;
    idiom_ = idiom;
    orientation_ = orientation;
    invalidateLayout();
}

ui::Size PosterGridLayout::ItemSize(double width, int columns)
{
    // For 320 points and 2 columns, the column is 160, the poster 160 - 5 * 2 = 150 wide and 160 +
    // 150 / 3 = 210 high. The width stays at least 1, even before the collection has any.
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
        itemSize = ItemSize(view->frame().size.width,
                            Columns(view->frame().size.width, idiom_, orientation_));
    // The base class lays out from the values set above, so it runs last.
    CollectionViewFlowLayout::prepareLayout();
}

} // namespace tavlo::catalogue
