#pragma once

#include <memory>

namespace tavlo::di {
class ServiceCollection;
class ServiceProvider;
} // namespace tavlo::di
namespace tavlo::ui {
class ViewControllerRegistry;
}

namespace tavlo::shell {

// The application's one player: the video surface, the libVLC engine drawing into it, the
// second screen's display handler, the playback service, the address conversion and the full-screen
// player's view model (one for the process, so the screen that opens an item and the navigation
// reach the same player).
void AddAppPlayer(di::ServiceCollection& services);

// The player's screens, built over the services of `provider`.
void RegisterAppPlayerScreens(ui::ViewControllerRegistry& registry,
                              std::shared_ptr<di::ServiceProvider> provider);

} // namespace tavlo::shell
