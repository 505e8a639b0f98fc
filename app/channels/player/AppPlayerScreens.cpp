/*
 * Registers one full-screen controller template for two player view models, an instantiation for
 * each, so both get the application's own screen.
 */
#include "app/channels/player/AppPlayerScreens.h"

#include "app/channels/player/TavloFullscreenPlayerViewController.h"
#include "player/AppPlayerViewModel.h"
#include "player/StopOnCloseAppPlayerViewModel.h"
#include "player/views/PlayerScreens.h"

namespace tavlo::channels {

void RegisterAppPlayerScreens(ui::ViewControllerRegistry& registry,
                              std::function<player::PlayerViewServices()> services)
{
    using player::AppPlayerViewModel;
    using player::StopOnCloseAppPlayerViewModel;
    // Passes services without moving it, because the second registration needs it too and could
    // otherwise receive an empty function.
    player::RegisterFullscreenPlayerScreen<AppPlayerViewModel,
                                           TavloFullscreenPlayerViewController<AppPlayerViewModel>>(
        registry, services);
    player::RegisterFullscreenPlayerScreen<
        StopOnCloseAppPlayerViewModel,
        TavloFullscreenPlayerViewController<StopOnCloseAppPlayerViewModel>>(registry, services);
}

} // namespace tavlo::channels
