/*
 * Sets up the search screen's playlist chooser. Loading turns each stored playlist into a tile and
 * swaps the tiles into a shared collection, while the toggle command only raises an event that the
 * screen reacts to.
 */
#include "core/viewmodels/search/SearchViewModel.h"

namespace tavlo::viewmodels {

SearchViewModel::SearchViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                                 std::shared_ptr<mvvm::NavigationService> navigationService,
                                 std::shared_ptr<IPlaylistTileServices> playlists,
                                 std::shared_ptr<base::Messenger> messenger)
    : ViewModel(std::move(loggerFactory), std::move(navigationService)),
      playlists_(std::move(playlists)), messenger_(std::move(messenger)),
      chooserItems_(std::make_shared<mvvm::ObservableCollection<Tile>>()),
      chooserToggleRequested_(std::make_shared<base::Event<>>())
{
    // Held weakly, so a command that outlives the view model does nothing instead of keeping the
    // event alive.
    std::weak_ptr<base::Event<>> toggle = chooserToggleRequested_;
    toggleChooserCommand_ = std::make_shared<mvvm::Command<>>([toggle] {
        if (auto event = toggle.lock())
            event->Raise();
    });
}

async::Task<void> SearchViewModel::InitializeAsync()
{
    // The collection, not the view model, is what the loaded tiles go to: a screen closed while
    // the store answers leaves nothing dangling.
    auto playlists = playlists_;
    auto items = chooserItems_;
    auto summaries = co_await playlists->GetPlaylistsAsync({});
    std::vector<Tile> tiles;
    tiles.reserve(summaries.size());
    // A playlist without an Id gets no tile.
    for (auto& summary : summaries)
        if (summary.Playlist.Id)
            tiles.push_back(std::make_shared<PlaylistTileItem>(std::move(summary.Playlist),
                                                               PlaylistTileItem::kPlaylistKind,
                                                               summary.Counts, summary.State));
    // Clearing after the await means a repeated call replaces the tiles rather than doubling them,
    // and a failed load leaves the old ones in place.
    items->Clear();
    items->AddRange(std::move(tiles));
}

} // namespace tavlo::viewmodels
