#include "app/shell/startup/ShellContainer.h"

#include "app/shell/ShellScreens.h"
#include "app/shell/demo/DemoImageFetcher.h"
#include "app/shell/notifications/NotificationActionService.h"
#include "app/shell/notifications/RemoteNotifications.h"
#include "app/shell/player/AppPlayerRegistration.h"
#include "app/shell/player/IPlayerService.h"
#include "app/shell/presenters/MiniPlayerHost.h"
#include "app/shell/presenters/TavloViewPresenter.h"
#include "app/shell/settingsforms/AppSettingsForms.h"
#include "app/shell/startup/AppServices.h"
#include "app/shell/startup/DocumentImportRegistration.h"
#include "app/shell/style/Palette.h"
#include "core/app/CoreServiceRegistration.h"
#include "core/deviceservices/LocalNotificationService.h"
#include "core/viewmodels/content/ContentScreenRegistration.h"
#include "core/viewmodels/screens/AppStartServices.h"
#include "core/viewmodels/screens/GeneralScreenRegistration.h"
#include "platform/async/DefaultDelaySource.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/Preferences.h"
#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInformation.h"
#include "platform/device/NotificationCenter.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/di/ServiceCollection.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/dialogs/DesktopOpener.h"
#include "platform/ui/dialogs/DialogService.h"
#include "platform/ui/images/ImageLoader.h"

#include <stdexcept>

namespace tavlo::shell {

namespace {

// Cached pictures are kept this long.
constexpr double kImageCacheDays = 30;
// The application's calendar, in the personal folder.
constexpr const char* kCalendarFileName = "calendar.ics";

} // namespace

std::shared_ptr<di::ServiceProvider> ShellContainer::Build(const Platform& platform)
{
    if (!platform.Loggers || !platform.Preferences || !platform.DeviceInformation ||
        !platform.NotificationCenter || !platform.RootHost || !platform.Window ||
        !platform.AppPalette || !platform.Registry || !platform.MakeStartup)
        throw std::invalid_argument("the application's container needs the window and every "
                                    "platform service");
    di::ServiceCollection services;
    services.AddInstance<base::ILoggerFactory>(platform.Loggers);
    // The process-wide clock: the one the models' "has it ended?" reads too.
    services.AddInstance<base::IClock>(base::DefaultClock());
    // Where the application's own timers wait: on that clock's machine, or the test's.
    services.AddInstance<async::IDelaySource>(async::DefaultDelaySource());
    services.AddInstance(platform.Preferences);
    services.AddInstance(platform.DeviceInformation);
    services.AddInstance(platform.NotificationCenter);
    services.AddInstance<models::INotificationSink>(
        std::make_shared<deviceservices::LocalNotificationService>(
            platform.Loggers->CreateLogger("LocalNotifications"), platform.NotificationCenter));
    // What opening a notification shows, and notifications from a push hub.
    AddNotificationActions(services);
    RemoteNotifications::Register(services);
    services.AddInstance<mvvm::IDialogService>(
        std::make_shared<ui::DialogService>(*platform.RootHost, *platform.Window));
    services.AddInstance<PaletteService>(platform.AppPalette);
    services.AddInstance(platform.AppPalette);
    services.AddInstance(platform.Registry);
    // One calendar for every screen that adds a programme to it: each open store keeps the
    // whole file and writes it back, so two would overwrite each other's events.
    services.AddFactory<device::EventStore>(di::Lifetime::LazySingleton, [](di::ServiceProvider&) {
        return std::make_shared<device::EventStore>(device::DeviceFolders::PersonalFolder() /
                                                    kCalendarFileName);
    });
    services.AddFactory<ui::DesktopOpener>(di::Lifetime::LazySingleton, [](di::ServiceProvider&) {
        return std::make_shared<ui::DesktopOpener>();
    });
    app::CoreServiceRegistration::AddCoreServices(services);
    viewmodels::GeneralScreenRegistration::AddGeneralScreens(services);
    viewmodels::ContentScreenRegistration::AddContentScreens(services);
    AddShellViewModels(services);
    AddAppPlayer(services);
    AddDocumentImport(services, *platform.RootHost);
    if (platform.Modules.AddServices)
        platform.Modules.AddServices(services);
    services.AddLazySingleton<mvvm::NavigationService>();
    auto providerHolder = std::make_shared<std::weak_ptr<di::ServiceProvider>>();
    services.AddFactory<viewmodels::IAppStartupService>(
        di::Lifetime::LazySingleton,
        [providerHolder, makeStartup = platform.MakeStartup](di::ServiceProvider&) {
            return makeStartup(*providerHolder);
        });
    // The presenter over the window; the mini player joins when the player's views register a
    // factory for it.
    auto* rootHost = platform.RootHost;
    auto* window = platform.Window;
    services.AddInstance<WindowShape>(
        std::make_shared<WindowShape>([window] { return window->bounds().size; }));
    services.AddFactory<mvvm::IViewPresenter>(
        di::Lifetime::LazySingleton, [rootHost, window](di::ServiceProvider& p) {
            auto factory = p.TryResolve<MiniPlayerViewFactory>();
            auto miniPlayer = std::make_shared<MiniPlayerHost>(
                *window, factory ? *factory : MiniPlayerViewFactory());
            // The player service is looked up when the full-screen player closes, so the engine
            // starts only once something plays.
            di::ServiceProvider* provider = &p;
            return std::make_shared<TavloViewPresenter>(
                *rootHost, p.Resolve<ui::ViewControllerRegistry>(), p.Resolve<PaletteService>(),
                std::move(miniPlayer),
                [provider] { return provider->TryResolve<IPlayerService>(); });
        });
    // The image loader also reads the demo's own logos and posters, which are files.
    services.AddFactory<ui::ImageLoader>(
        di::Lifetime::LazySingleton, [demoFolder = platform.DemoFolder](di::ServiceProvider& p) {
            ui::ImageLoaderOptions imageOptions;
            imageOptions.cacheFolder = base::AppFolders::Cache() / "images";
            imageOptions.clock = p.Resolve<base::IClock>();
            imageOptions.expiry = base::TimeSpan::FromDays(kImageCacheDays);
            return std::make_shared<ui::ImageLoader>(
                imageOptions, std::make_shared<DemoImageFetcher>(demoFolder));
        });
    auto provider = services.Build();
    *providerHolder = provider;
    AppServices::SetProvider(provider);
    // The screens look their texts and palette up in the container when they are made.
    auto& registry = *platform.Registry;
    RegisterShellScreens(registry, provider.get());
    RegisterAppSettingsForms(registry, *provider);
    RegisterAppPlayerScreens(registry, provider);
    if (platform.Modules.RegisterScreens)
        platform.Modules.RegisterScreens(registry, provider);
    return provider;
}

} // namespace tavlo::shell
