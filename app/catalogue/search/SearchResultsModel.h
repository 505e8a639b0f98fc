#pragma once

#include "app/catalogue/search/SearchResultItem.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"

#include <memory>

namespace tavlo::catalogue {

// What a result screen binds of its search view model: the results and the command that opens
// one (executed with the result's own item).
struct SearchResultsModel {
    std::shared_ptr<mvvm::ObservableCollection<std::shared_ptr<SearchResultItem>>> Results =
        std::make_shared<mvvm::ObservableCollection<std::shared_ptr<SearchResultItem>>>();
    std::shared_ptr<mvvm::ICommand> OpenCommand;
    // Whatever fills the results (the view model and its forwarding), kept as long as the
    // screen keeps this model.
    std::shared_ptr<void> Source;
};

// A child screen of the search container declares which kind of result it shows: 2 live
// channels, 3 films, 4 series.
class SearchChild {
public:
    virtual ~SearchChild() = default;
    virtual int ChildKind() const = 0;
};

} // namespace tavlo::catalogue
