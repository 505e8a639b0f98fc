#pragma once

#include <functional>
#include <memory>

namespace tavlo::di {
class ServiceProvider;
}
namespace tavlo::mvvm {
class NavigationService;
}

namespace tavlo::player {

class CastingService;
class ExternalDisplayHandler;
class PlayerEngine;
class PlayerVideoView;

// What the player views take from the application: the one engine and the one video surface
// (required), the casting service and the external display handler (optional: without them
// casting or the second screen is simply off), and an expand action for the mini player.
struct PlayerViewServices {
    std::shared_ptr<PlayerEngine> Engine;
    std::shared_ptr<PlayerVideoView> VideoView;
    std::shared_ptr<CastingService> Casting;
    std::shared_ptr<ExternalDisplayHandler> DisplayHandler;
    std::shared_ptr<mvvm::NavigationService> Navigation;

    // Everything the container holds, by its non-throwing look-up. Throws
    // std::invalid_argument when the engine or the video surface is missing.
    static PlayerViewServices From(di::ServiceProvider& provider);
    // Throws std::invalid_argument naming what is missing.
    void RequireEssentials() const;
};

} // namespace tavlo::player
