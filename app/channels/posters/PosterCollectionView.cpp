/*
 * Creates a poster grid around the given layout and does the setup the grids share, so that
 * callers need not register the poster cell themselves.
 */
#include "app/channels/posters/PosterCollectionView.h"

#include "app/channels/ChannelScreenServices.h"
#include "app/channels/posters/VodChannelCollectionViewCell.h"
#include "platform/ui/lists/CollectionView.h"

namespace tavlo::channels {

std::shared_ptr<ui::CollectionView>
MakePosterCollectionView(std::shared_ptr<ui::CollectionViewLayout> layout)
{
    auto view = std::make_shared<ui::CollectionView>(std::move(layout));
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->showsHorizontalScrollIndicator = false;
    view->registerCell<VodChannelCollectionViewCell>(
        VodChannelCollectionViewCell::kReuseIdentifier);
    // Without a palette the view keeps the background it was created with.
    if (const auto& palette = ChannelScreenServices::Current().Palette)
        view->setBackgroundColor(palette->BackgroundColor);
    return view;
}

} // namespace tavlo::channels
