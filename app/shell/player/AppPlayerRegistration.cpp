#include "app/shell/player/AppPlayerRegistration.h"

#include "app/shell/player/ImmediatePlaybackService.h"
#include "app/shell/player/PlaybackAddressConverter.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/NavigationService.h"
#include "player/AppPlayerViewModel.h"
#include "player/PlayerEngine.h"
#include "player/PlayerEngineAdapter.h"
#include "player/PlayerServices.h"
#include "player/VideoFrameOutput.h"
#include "player/views/PlayerScreens.h"
#include "player/views/PlayerVideoView.h"

namespace tavlo::shell {

namespace {

// libVLC's own interfaces stay off: the application draws the picture and has its own controls.
class AppEngineOptions : public player::IEngineOptionsProvider {
public:
    std::vector<std::string> GetEngineOptions() override
    {
        return {"--quiet", "--no-lua", "--no-video-title-show"};
    }
};

} // namespace

void AddAppPlayer(di::ServiceCollection& services)
{
    using namespace player;
    services.AddFactory<PlayerVideoView>(di::Lifetime::LazySingleton, [](di::ServiceProvider&) {
        return std::make_shared<PlayerVideoView>();
    });
    services.AddFactory<PlayerEngine>(di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
        auto video = p.Resolve<PlayerVideoView>();
        auto engine = std::make_shared<PlayerEngine>(std::make_shared<AppEngineOptions>(),
                                                     std::make_shared<VideoFrameOutput>(video),
                                                     nullptr, nullptr);
        video->SetEngine(engine);
        return engine;
    });
    services.AddFactory<IPlaybackService>(di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
        return std::make_shared<ImmediatePlaybackService>(p.Resolve<base::Messenger>());
    });
    services.AddFactory<IPlaybackAddressConverter>(
        di::Lifetime::LazySingleton,
        [](di::ServiceProvider&) { return std::make_shared<PlaybackAddressConverter>(); });
    services.AddFactory<AppPlayerViewModel>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<AppPlayerViewModel>(
                std::make_shared<PlayerEngineAdapter>(p.Resolve<PlayerEngine>()),
                p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
                p.Resolve<IPlaybackService>(), p.Resolve<base::Messenger>(),
                p.Resolve<IPlaybackAddressConverter>());
        });
}

void RegisterAppPlayerScreens(ui::ViewControllerRegistry& registry,
                              std::shared_ptr<di::ServiceProvider> provider)
{
    std::weak_ptr<di::ServiceProvider> weak = provider;
    player::RegisterPlayerScreens(registry, [weak] {
        auto services = weak.lock();
        if (!services)
            throw std::logic_error("the player's screens outlived the application's services");
        return player::PlayerViewServices::From(*services);
    });
}

} // namespace tavlo::shell
