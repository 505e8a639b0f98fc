#pragma once

#include "platform/di/ServiceCollection.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

namespace tavlo::shell {

// The shell's own screens (the landing, the root overview) in the registry; the palette is
// looked up through AppServices when a screen is made.
void RegisterShellScreens(ui::ViewControllerRegistry& registry);
// Their view models, as transients.
void AddShellViewModels(di::ServiceCollection& services);

} // namespace tavlo::shell
