#pragma once

#include "app/shell/settingsforms/FormServices.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

namespace tavlo::shell {

// Adds the custom guide form and the support form: modal form sheets in their own navigation
// stack, with Close and Done in the bar.
void RegisterSettingsFormScreens(ui::ViewControllerRegistry& registry, FormServices services);

} // namespace tavlo::shell
