#pragma once

#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::catalogue {

// What a download list screen binds of its view model: the rows, the commands, the editing
// flag (film list) and the share request. The screens' registration fills it from the
// download list view models; tests fill it from a small stand-in.
template <typename TItem> struct DownloadListBindings {
    using ShareHandler = std::function<void(const std::vector<TItem>&)>;

    // Kept alive by the screen; its properties are the bindings' source.
    std::shared_ptr<mvvm::ViewModel> ViewModel;
    mvvm::ObservableCollection<TItem>* Items = nullptr;
    // Run with the tapped row, also in edit mode.
    std::shared_ptr<mvvm::ICommand> SelectionCommand;
    // Offered as the rows' swipe action (programme list).
    std::shared_ptr<mvvm::ICommand> SwipeCommand;
    // The view model's boolean editing property, and how the screen sets it (film list).
    std::string EditingProperty;
    std::function<void(bool)> SetEditing;
    // The toolbar's three commands in button order; the second asks for sharing (film list).
    std::array<std::shared_ptr<mvvm::ICommand>, 3> ToolbarCommands;
    // Attaches the screen's handler to the view model's share request.
    std::function<base::Subscription(ShareHandler)> SubscribeShareRequest;
};

} // namespace tavlo::catalogue
