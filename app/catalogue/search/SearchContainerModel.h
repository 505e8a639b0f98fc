#pragma once

#include "core/viewmodels/content/PlaylistTileItem.h"
#include "platform/base/Event.h"
#include "platform/base/Messenger.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"

#include <memory>

namespace tavlo::catalogue {

// What the search screen uses of its view model: the chooser's playlists (whose ticks the
// chooser writes directly), the messenger that carries each search to the result view models,
// the command that shows or hides the chooser and the notification that it should.
struct SearchContainerModel {
    using Tile = std::shared_ptr<viewmodels::PlaylistTileItem>;

    // The sender of every search message.
    const void* Sender = nullptr;
    std::shared_ptr<mvvm::ObservableCollection<Tile>> ChooserItems =
        std::make_shared<mvvm::ObservableCollection<Tile>>();
    std::shared_ptr<base::Messenger> Messenger;
    std::shared_ptr<mvvm::ICommand> ToggleChooserCommand;
    std::shared_ptr<base::Event<>> ChooserToggleRequested = std::make_shared<base::Event<>>();
    // The view model these members belong to, kept as long as the screen keeps this model.
    std::shared_ptr<void> Source;
};

} // namespace tavlo::catalogue
