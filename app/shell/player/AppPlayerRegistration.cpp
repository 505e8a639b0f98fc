#include "app/shell/player/AppPlayerRegistration.h"

#include "app/shell/player/AppPlaybackService.h"
#include "app/shell/player/DeviceScreenFacts.h"
#include "app/shell/player/EngineRestartAdapter.h"
#include "app/shell/player/PlaybackAddressConverter.h"
#include "core/app/PlaybackRestarter.h"
#include "core/app/jobs/JobServices.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/deviceservices/DeviceInfoService.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Clock.h"
#include "platform/base/Preferences.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/NavigationService.h"
#include "player/AppBasicPlayerViewModel.h"
#include "player/AppPlayerViewModel.h"
#include "player/CastingService.h"
#include "player/LibVlcRendererDiscovery.h"
#include "player/PlaybackSettings.h"
#include "player/PlayerEngine.h"
#include "player/PlayerEngineAdapter.h"
#include "player/PlayerServices.h"
#include "player/StopOnCloseAppPlayerViewModel.h"
#include "player/VideoFrameOutput.h"
#include "player/views/ExternalDisplayHandler.h"
#include "player/views/PlayerScreens.h"
#include "player/views/PlayerVideoView.h"

namespace tavlo::shell {

namespace {

// libVLC's own interfaces stay off: the application draws the picture and has its own controls.
class AppEngineOptions : public player::IEngineOptionsProvider {
public:
    std::vector<std::string> GetEngineOptions() override
    {
        return {"--quiet", "--no-lua", "--no-video-title-show", "--no-xlib"};
    }
};

// Avahi's discoverer where libVLC has it (the desktop's own mDNS daemon answers), else
// libmicrodns's, which asks the network itself.
class AppDiscoveryMode : public player::IDiscoveryModeProvider {
public:
    explicit AppDiscoveryMode(std::function<bool()> offersAvahi)
        : offersAvahi_(std::move(offersAvahi))
    {}
    int GetDiscoveryMode() override { return offersAvahi_() ? 1 : 2; }

private:
    std::function<bool()> offersAvahi_;
};

// A player view model over the application's engine and playback service.
template <typename TPlayer> std::shared_ptr<TPlayer> MakePlayerViewModel(di::ServiceProvider& p)
{
    using namespace player;
    return std::make_shared<TPlayer>(
        std::make_shared<PlayerEngineAdapter>(p.Resolve<PlayerEngine>()),
        p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
        p.Resolve<IPlaybackService>(), p.Resolve<base::Messenger>(),
        p.Resolve<IPlaybackAddressConverter>());
}

} // namespace

void AddAppPlayer(di::ServiceCollection& services)
{
    using namespace player;
    services.AddFactory<PlayerVideoView>(di::Lifetime::LazySingleton, [](di::ServiceProvider&) {
        return std::make_shared<PlayerVideoView>();
    });
    // The player views put the video on the second screen through it while one is connected.
    services.AddFactory<ExternalDisplayHandler>(
        di::Lifetime::LazySingleton,
        [](di::ServiceProvider&) { return std::make_shared<ExternalDisplayHandler>(); });
    services.AddFactory<PlayerEngine>(di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
        auto video = p.Resolve<PlayerVideoView>();
        auto preferences = p.TryResolve<base::Preferences>();
        // The fill-by-crop mode crops to the window's proportions.
        std::shared_ptr<IDeviceInfoService> screen;
        if (auto device = p.TryResolve<deviceservices::DeviceInfoService>())
            screen = std::make_shared<shell::DeviceScreenFacts>(std::move(device));
        auto engine = std::make_shared<PlayerEngine>(
            std::make_shared<AppEngineOptions>(), std::make_shared<VideoFrameOutput>(video),
            std::move(screen), nullptr,
            preferences ? PlaybackSettings::FromPreferences(*preferences) : PlaybackSettings());
        video->SetEngine(engine);
        return engine;
    });
    // Cast renderers come from libVLC's discoverers; a test puts renderers of its own here.
    services.AddFactory<IRendererDiscovery>(di::Lifetime::LazySingleton, [](di::ServiceProvider&) {
        return std::make_shared<LibVlcRendererDiscovery>();
    });
    services.AddFactory<IDiscoveryModeProvider>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            di::ServiceProvider* provider = &p;
            return std::make_shared<AppDiscoveryMode>([provider] {
                auto engine = provider->TryResolve<PlayerEngine>();
                if (!engine)
                    return false;
                for (const auto& offered :
                     provider->Resolve<IRendererDiscovery>()->ListDiscoverers(*engine))
                    if (base::EqualsIgnoringAsciiCase(offered.Name,
                                                      CastingService::kCastDiscovererNameA))
                        return true;
                return false;
            });
        });
    // Made with the first player view, so discovery starts once something plays.
    services.AddFactory<CastingService>(di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
        return std::make_shared<CastingService>(
            p.Resolve<base::ILoggerFactory>()->CreateLogger("Casting"),
            p.Resolve<IDiscoveryModeProvider>(), p.Resolve<IRendererDiscovery>(),
            CastingService::LookupIn(p));
    });
    services.AddFactory<EngineRestartAdapter>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<EngineRestartAdapter>(p.Resolve<PlayerEngine>());
        });
    // Reopens a live channel that breaks off, and a film that fails, where it stopped.
    services.AddFactory<app::PlaybackRestarter>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            auto seam = p.Resolve<EngineRestartAdapter>();
            return app::PlaybackRestarter::Create(seam, seam, seam,
                                                  p.Resolve<base::ILoggerFactory>());
        });
    services.AddFactory<AppPlaybackService>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            // The container owns this service, so it outlives every lookup the service makes.
            di::ServiceProvider* provider = &p;
            AppPlaybackService::Services parts;
            parts.Recents = p.Resolve<data::DataServiceCoordinator>();
            parts.Settings = p.TryResolve<app::ISettingsRecords>();
            parts.Messenger = p.Resolve<base::Messenger>();
            parts.Restarter = p.Resolve<app::PlaybackRestarter>();
            parts.RestartSeam = p.Resolve<EngineRestartAdapter>();
            parts.Engine = std::make_shared<PlayerEngineAdapter>(p.Resolve<PlayerEngine>());
            parts.Addresses = p.Resolve<IPlaybackAddressConverter>();
            // Looked up when a channel is chosen: the player's view model needs this service.
            parts.Player = [provider]() -> std::shared_ptr<AppPlayerViewModel> {
                return provider->TryResolve<AppPlayerViewModel>();
            };
            parts.Clock = p.Resolve<base::IClock>();
            parts.Loggers = p.Resolve<base::ILoggerFactory>();
            return std::make_shared<AppPlaybackService>(std::move(parts));
        });
    services.AddFactory<IPlaybackService>(di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
        return std::static_pointer_cast<IPlaybackService>(p.Resolve<AppPlaybackService>());
    });
    services.AddFactory<IPlayerService>(di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
        return std::static_pointer_cast<IPlayerService>(p.Resolve<AppPlaybackService>());
    });
    services.AddFactory<IPlaybackAddressConverter>(
        di::Lifetime::LazySingleton,
        [](di::ServiceProvider&) { return std::make_shared<PlaybackAddressConverter>(); });
    services.AddFactory<AppPlayerViewModel>(di::Lifetime::LazySingleton,
                                            &MakePlayerViewModel<AppPlayerViewModel>);
    // The player that stops the engine once its screen is gone for good has a screen of its
    // own, so the container makes one per screen.
    services.AddFactory<StopOnCloseAppPlayerViewModel>(
        di::Lifetime::Transient, &MakePlayerViewModel<StopOnCloseAppPlayerViewModel>);
    // The window has one mini player, so one small player plays what it is handed.
    services.AddFactory<AppBasicPlayerViewModel>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            return std::make_shared<AppBasicPlayerViewModel>(
                std::make_shared<PlayerEngineAdapter>(p.Resolve<PlayerEngine>()),
                p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
                p.Resolve<IPlaybackService>());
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
