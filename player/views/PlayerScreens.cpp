/*
 * Binds two view model types to the full-screen controller template, each with its own
 * instantiation, through the shared registration helper. Nothing is built here: `services` is
 * copied into each entry's factory and called when that factory makes a screen.
 */
#include "player/views/PlayerScreens.h"

#include "player/AppPlayerViewModel.h"
#include "player/StopOnCloseAppPlayerViewModel.h"
#include "player/views/FullscreenPlayerViewController.h"

namespace tavlo::player {

void RegisterPlayerScreens(ui::ViewControllerRegistry& registry,
                           std::function<PlayerViewServices()> services)
{
    RegisterFullscreenPlayerScreen<AppPlayerViewModel,
                                   FullscreenPlayerViewController<AppPlayerViewModel>>(registry,
                                                                                       services);
    RegisterFullscreenPlayerScreen<StopOnCloseAppPlayerViewModel,
                                   FullscreenPlayerViewController<StopOnCloseAppPlayerViewModel>>(
        registry, services);
}

} // namespace tavlo::player
