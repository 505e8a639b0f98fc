/*
 * Gathers what the player views need from the container in one pass, and hands the set out only
 * when the engine and the video surface are both in it.
 */
#include "player/views/PlayerViewServices.h"

#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/NavigationService.h"
#include "player/CastingService.h"
#include "player/PlayerEngine.h"
#include "player/views/ExternalDisplayHandler.h"
#include "player/views/PlayerVideoView.h"

#include <stdexcept>

namespace tavlo::player {

PlayerViewServices PlayerViewServices::From(di::ServiceProvider& provider)
{
    PlayerViewServices services;
    services.Engine = provider.TryResolve<PlayerEngine>();
    services.VideoView = provider.TryResolve<PlayerVideoView>();
    services.Casting = provider.TryResolve<CastingService>();
    services.DisplayHandler = provider.TryResolve<ExternalDisplayHandler>();
    services.Navigation = provider.TryResolve<mvvm::NavigationService>();
    // Checked once the look-ups are done: an optional service that was not found stays null in the
    // result, while a missing engine is reported before a missing video surface.
    services.RequireEssentials();
    return services;
}

void PlayerViewServices::RequireEssentials() const
{
    if (!Engine)
        throw std::invalid_argument("player views: no PlayerEngine is registered");
    if (!VideoView)
        throw std::invalid_argument("player views: no PlayerVideoView is registered");
}

} // namespace tavlo::player
