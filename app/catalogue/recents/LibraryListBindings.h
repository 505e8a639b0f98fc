#pragma once

#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/mvvm/ViewModel.h"

#include <memory>

namespace tavlo::catalogue {

// What a recents or favourites list binds of its view model: the items, the open command and
// the one further command its kind binds (none for some).
struct LibraryListBindings {
    using Item = std::shared_ptr<viewmodels::ProgressItemViewModel>;

    std::shared_ptr<mvvm::ViewModel> ViewModel;
    mvvm::ObservableCollection<Item>* Items = nullptr;
    std::shared_ptr<mvvm::ICommand> OpenCommand;
    std::shared_ptr<mvvm::ICommand> ExtraCommand;
};

} // namespace tavlo::catalogue
