#include "app/catalogue/playlists/PlaylistCollectionVerticalLayout.h"

#include "platform/ui/lists/CollectionView.h"

namespace tavlo::catalogue {

PlaylistCollectionVerticalLayout::ColumnCounts
PlaylistCollectionVerticalLayout::GetColumnCounts(ui::UserInterfaceIdiom idiom)
{
    switch (idiom) {
    case ui::UserInterfaceIdiom::Pad:
    case ui::UserInterfaceIdiom::TV:
        return {3, 3};
    case ui::UserInterfaceIdiom::Phone:
    case ui::UserInterfaceIdiom::Unspecified:
    default:
        // An unknown device kind must not stop the screen from laying out.
        return {1, 2};
    }
}

int PlaylistCollectionVerticalLayout::ColumnCount(double width, ui::UserInterfaceIdiom idiom,
                                                  ui::InterfaceOrientation orientation)
{
    if (width <= kNarrowWidth)
        return 1;
    const auto counts = GetColumnCounts(idiom);
    int columns =
        orientation == ui::InterfaceOrientation::Portrait ? counts.portrait : counts.landscape;
    // A window can take any width: narrower tiles would lay the name band over the icon, so
    // fewer and wider ones.
    while (columns > 1 && width / columns - kTileGap < kNarrowestTile)
        --columns;
    return columns;
}

ui::Size PlaylistCollectionVerticalLayout::TileSize(double width, ui::UserInterfaceIdiom idiom,
                                                    ui::InterfaceOrientation orientation)
{
    const double tileWidth = width / ColumnCount(width, idiom, orientation) - kTileGap;
    return {tileWidth, tileWidth * 9 / 16};
}

void PlaylistCollectionVerticalLayout::prepareLayout()
{
    scrollDirection = ui::CollectionViewScrollDirection::Vertical;
    minimumLineSpacing = 1;
    minimumInteritemSpacing = 1;
    if (auto* view = collectionView())
        itemSize = TileSize(view->bounds().width(), idiom_, orientation_);
    ui::CollectionViewFlowLayout::prepareLayout();
}

} // namespace tavlo::catalogue
