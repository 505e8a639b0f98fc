#pragma once

#include "core/viewmodels/content/PlaylistTileItem.h"
#include "core/viewmodels/content/PlaylistTileServices.h"
#include "platform/base/Event.h"
#include "platform/base/Messenger.h"
#include "platform/mvvm/Command.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>

namespace tavlo::viewmodels {

// The search screen: the playlists its chooser offers (the screen ticks them directly), the
// messenger that carries each submitted search to the three result view models, and the command
// that shows or hides the chooser, which the screen hears through ChooserToggleRequested. The
// query itself never goes through the view model. Main thread only.
class SearchViewModel : public mvvm::ViewModel {
public:
    using Tile = std::shared_ptr<PlaylistTileItem>;

    SearchViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                    std::shared_ptr<mvvm::NavigationService> navigationService,
                    std::shared_ptr<IPlaylistTileServices> playlists,
                    std::shared_ptr<base::Messenger> messenger);

    const std::shared_ptr<mvvm::ObservableCollection<Tile>>& ChooserItems() const
    {
        return chooserItems_;
    }
    const std::shared_ptr<base::Messenger>& Messenger() const { return messenger_; }
    const std::shared_ptr<mvvm::Command<>>& ToggleChooserCommand() const
    {
        return toggleChooserCommand_;
    }
    const std::shared_ptr<base::Event<>>& ChooserToggleRequested() const
    {
        return chooserToggleRequested_;
    }

    // Lists the stored playlists in the chooser, none ticked.
    async::Task<void> InitializeAsync() override;

private:
    std::shared_ptr<IPlaylistTileServices> playlists_;
    std::shared_ptr<base::Messenger> messenger_;
    std::shared_ptr<mvvm::ObservableCollection<Tile>> chooserItems_;
    std::shared_ptr<mvvm::Command<>> toggleChooserCommand_;
    std::shared_ptr<base::Event<>> chooserToggleRequested_;
};

} // namespace tavlo::viewmodels
