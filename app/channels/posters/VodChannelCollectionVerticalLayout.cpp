#include "app/channels/posters/VodChannelCollectionVerticalLayout.h"

#include "platform/ui/lists/CollectionView.h"

namespace tavlo::channels {

namespace {

constexpr int kNarrowColumns = 2;
constexpr int kWideColumns = 4;

} // namespace

void VodChannelCollectionVerticalLayout::SetEnvironment(
    ui::UserInterfaceIdiom idiom, std::optional<ui::InterfaceOrientation> orientation)
{
    idiom_ = idiom;
    orientation_ = orientation;
}

int VodChannelCollectionVerticalLayout::ColumnCount(double width) const
{
    if (idiom_ == ui::UserInterfaceIdiom::Phone)
        return orientation_ == ui::InterfaceOrientation::Portrait ? kNarrowColumns : kWideColumns;
    return width <= kNarrowWidthLimit ? kNarrowColumns : kWideColumns;
}

ui::Size VodChannelCollectionVerticalLayout::ItemSizeForWidth(double width) const
{
    const int columns = ColumnCount(width);
    const double column = width / columns;
    const double itemWidth = column - VerticalInset * columns;
    return {itemWidth, column + itemWidth / 3};
}

void VodChannelCollectionVerticalLayout::ApplySettings()
{
    BaseVodChannelCollectionLayout::ApplySettings();
    scrollDirection = ui::CollectionViewScrollDirection::Vertical;
    minimumLineSpacing = 0;
    minimumInteritemSpacing = 0;
    sectionInset = {VerticalInset, HorizontalInset, VerticalInset, HorizontalInset};
    const double width = collectionView() ? collectionView()->frame().size.width : 0;
    const ui::Size size = ItemSizeForWidth(width);
    // Before the collection view has a width that gives posters a size, the last computed size
    // stays (the default size before the first one).
    if (size.width > 0 && size.height > 0)
        lastComputedSize_ = size;
    if (lastComputedSize_)
        itemSize = *lastComputedSize_;
}

} // namespace tavlo::channels
