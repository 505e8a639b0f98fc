/*
 * Chooses the cell for each row of the playlist grid: add tiles are dequeued here, while other
 * rows go to the base class, which fills them through the lambda given to it. Taps on either kind
 * run the selection command.
 */
#include "app/catalogue/playlists/PlaylistsCollectionViewSource.h"

namespace tavlo::catalogue {

// The base is initialised before palette_, so the lambda copies the pointer before it is moved
// into the member.
PlaylistsCollectionViewSource::PlaylistsCollectionViewSource(
    ui::CollectionView& view, mvvm::ObservableCollection<Tile>& items,
    std::shared_ptr<const shell::FormPalette> palette, TileSubtitle subtitle)
    : LoadableEntityCollectionViewSource(
          view, items, kPlaylistTileIdentifier,
          [palette, subtitle = std::move(subtitle)](ui::CollectionViewCell& cell, const Tile& item,
                                                    ui::IndexPath) {
              if (auto* tile = dynamic_cast<PlaylistCollectionViewCell*>(&cell))
                  tile->Bind(item, palette.get(), subtitle);
          }),
      palette_(std::move(palette))
{
    kit::ListStateHelpers::HideEmptyState(view);
    // Both identifiers must be registered before cellForItem dequeues a cell by them.
    view.registerCell<PlaylistCollectionViewCell>(kPlaylistTileIdentifier);
    view.registerCell<AddPlaylistCollectionViewCell>(kAddTileIdentifier);
}

std::shared_ptr<ui::CollectionViewCell>
PlaylistsCollectionViewSource::cellForItem(ui::CollectionView& view, ui::IndexPath indexPath)
{
    const auto item = kit::ItemAtRow(Items(), indexPath);
    if (item && *item && (*item)->IsAddTile()) {
        auto cell =
            view.dequeueReusableCell<AddPlaylistCollectionViewCell>(kAddTileIdentifier, indexPath);
        cell->ApplyPalette(palette_.get());
        return cell;
    }
    return LoadableEntityCollectionViewSource::cellForItem(view, indexPath);
}

void PlaylistsCollectionViewSource::didSelectItem(ui::CollectionView&, ui::IndexPath indexPath)
{
    // The command receives the shared pointer wrapped in std::any, so it must unwrap exactly the
    // Tile type. A row without an item runs nothing.
    if (const auto item = kit::ItemAtRow(Items(), indexPath))
        kit::ExecuteIfPossible(SelectionCommand, std::any(*item));
}

} // namespace tavlo::catalogue
