#include "app/channels/posters/BaseVodChannelCollectionLayout.h"

namespace tavlo::channels {

void BaseVodChannelCollectionLayout::prepareLayout()
{
    // The toolkit's flow layout places the items in its prepareLayout, so the sizes are set
    // first and the items placed after.
    ApplySettings();
    ui::CollectionViewFlowLayout::prepareLayout();
}

void BaseVodChannelCollectionLayout::ApplySettings()
{
    itemSize = kDefaultItemSize;
}

void VodChannelCollectionHorizontalLayout::ApplySettings()
{
    BaseVodChannelCollectionLayout::ApplySettings();
    scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    minimumLineSpacing = 0;
    minimumInteritemSpacing = 0;
}

} // namespace tavlo::channels
