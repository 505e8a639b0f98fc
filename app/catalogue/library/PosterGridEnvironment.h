#pragma once

#include "app/channels/posters/VodChannelCollectionVerticalLayout.h"
#include "platform/ui/controllers/TraitCollection.h"
#include "platform/ui/lists/CollectionView.h"

#include <optional>

namespace tavlo::catalogue {

// Tells a library grid's poster layout the device and orientation it lays out for; the posters
// are laid out again only when that changes the number of columns. The grids call it before
// each layout pass and when they turn.
inline void ApplyPosterGridEnvironment(ui::CollectionView& collection, ui::UserInterfaceIdiom idiom,
                                       std::optional<ui::InterfaceOrientation> orientation)
{
    auto* posters = dynamic_cast<channels::VodChannelCollectionVerticalLayout*>(
        &collection.collectionViewLayout());
    if (!posters)
        return;
    const double width = collection.frame().size.width;
    const int columns = posters->ColumnCount(width);
    posters->SetEnvironment(idiom, orientation);
    if (posters->ColumnCount(width) != columns)
        posters->invalidateLayout();
}

} // namespace tavlo::catalogue
