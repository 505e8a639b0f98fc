#pragma once

#include "app/catalogue/search/SearchContainerModel.h"
#include "app/catalogue/search/SearchResultsModel.h"
#include "app/shell/settingsforms/FormServices.h"
#include "core/viewmodels/search/SearchResultsViewModel.h"
#include "core/viewmodels/search/SearchViewModel.h"
#include "platform/di/ServiceProvider.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

#include <memory>

namespace tavlo::catalogue {

// What the search screen binds of the search view model.
SearchContainerModel SearchContainerModelOf(std::shared_ptr<viewmodels::SearchViewModel> search);

// What a result screen binds of a result view model: its results as rows (title, playlist, group)
// that follow the view model's results, and its open command, run with the view model's own
// result.
SearchResultsModel
SearchResultsModelOf(std::shared_ptr<viewmodels::SearchResultsViewModel> results);

// Adds the search screen, pushed: the search bar with its scopes and the playlist chooser over
// the three result screens, whose view models come from `provider`.
void RegisterSearchScreens(ui::ViewControllerRegistry& registry, shell::FormServices services,
                           std::shared_ptr<di::ServiceProvider> provider);

} // namespace tavlo::catalogue
