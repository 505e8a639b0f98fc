#pragma once

#include "player/views/PlayerViewServices.h"

#include <functional>

namespace tavlo::ui {
class ViewControllerRegistry;
}

namespace tavlo::channels {

// The application's full-screen player screen for the player's view models (replacing the
// player's plain screen), presented modally over the whole window. Install ZappingServices
// first for the zapping panel.
void RegisterAppPlayerScreens(ui::ViewControllerRegistry& registry,
                              std::function<player::PlayerViewServices()> services);

} // namespace tavlo::channels
