#pragma once

#include "platform/ui/presenters/ViewControllerRegistry.h"
#include "player/views/PlayerViewServices.h"

#include <functional>

namespace tavlo::player {

// Adds the player's screens to the registry: the application's full-screen player view models
// (AppPlayerViewModel and StopOnCloseAppPlayerViewModel) open the full-screen player, presented
// over everything. `services` is asked each time a screen is built.
void RegisterPlayerScreens(ui::ViewControllerRegistry& registry,
                           std::function<PlayerViewServices()> services);

} // namespace tavlo::player
