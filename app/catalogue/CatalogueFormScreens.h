#pragma once

#include "app/catalogue/playlists/AppearTaskService.h"
#include "app/shell/settingsforms/FormServices.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

#include <memory>

namespace tavlo::catalogue {

// Adds the playlist screens: the tiles, the five add and edit forms and the automatic reload
// settings. The forms and the settings are modal form sheets in their own navigation stack.
void RegisterCatalogueFormScreens(ui::ViewControllerRegistry& registry,
                                  shell::FormServices services,
                                  std::shared_ptr<AppearTaskService> appearTasks = nullptr);

} // namespace tavlo::catalogue
