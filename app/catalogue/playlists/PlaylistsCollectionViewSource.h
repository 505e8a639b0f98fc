#pragma once

#include "app/catalogue/playlists/PlaylistCollectionViewCell.h"
#include "ui/kit/lists/LoadableEntityCollectionViewSource.h"

#include <memory>

namespace tavlo::catalogue {

// The tiles' source: the add tile (kind 1) gets its own cell, every other item a playlist
// tile; a long press on a playlist tile runs the long-press command with the item the tile shows
// at that moment.
class PlaylistsCollectionViewSource : public kit::LoadableEntityCollectionViewSource<
                                          std::shared_ptr<viewmodels::PlaylistTileItem>> {
public:
    using Tile = std::shared_ptr<viewmodels::PlaylistTileItem>;
    static constexpr const char* kPlaylistTileIdentifier = "PlaylistTile";
    static constexpr const char* kAddTileIdentifier = "AddPlaylistTile";

    PlaylistsCollectionViewSource(ui::CollectionView& view, mvvm::ObservableCollection<Tile>& items,
                                  std::shared_ptr<const shell::FormPalette> palette,
                                  TileSubtitle subtitle);

    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath indexPath) override;

    // Executed with the tapped item.
    std::shared_ptr<mvvm::ICommand> SelectionCommand;

private:
    std::shared_ptr<const shell::FormPalette> palette_;
};

} // namespace tavlo::catalogue
