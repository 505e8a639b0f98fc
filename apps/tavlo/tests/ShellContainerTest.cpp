// The container the window's start-up builds, checked name by name: every service the shell,
// the screens (app/*, the player's views) and the application resolve must come from the
// application's own registration, with the application's own class behind it. The sources are
// read so that a name resolved somewhere new cannot be left without a row.

#include "app/shell/startup/ShellContainer.h"
#include "ScreenRegistration.h"
#include "app/channels/ChannelScreenServices.h"
#include "app/channels/guide/GuideScreens.h"
#include "app/channels/player/StoredZappingChannels.h"
#include "app/channels/player/ZappingNeighbours.h"
#include "app/channels/programmes/ProgrammeActionsService.h"
#include "app/shell/notifications/NotificationActionService.h"
#include "app/shell/player/AppPlaybackService.h"
#include "app/shell/player/EngineRestartAdapter.h"
#include "app/shell/player/IPlayerService.h"
#include "app/shell/player/PlaybackAddressConverter.h"
#include "app/shell/presenters/IMiniPlayerView.h"
#include "app/shell/presenters/TavloViewPresenter.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/screens/ScreenPalette.h"
#include "app/shell/startup/IActivationListener.h"
#include "app/shell/startup/ShellStartupService.h"
#include "app/shell/style/Palette.h"
#include "core/app/IStatusSource.h"
#include "core/app/PlaybackRestarter.h"
#include "core/app/guide/GuideImporter.h"
#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/app/jobs/DownloadServices.h"
#include "core/app/jobs/DownloadStatusUpdater.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/playlists/PlaylistTriggers.h"
#include "core/app/services/AppDeviceInfo.h"
#include "core/app/services/DeviceKindSource.h"
#include "core/app/services/SettingsRecordsStore.h"
#include "core/app/services/StoredDownloadList.h"
#include "core/app/services/StoredPushHubSettings.h"
#include "core/app/texts/TextService.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/data/DatabaseProvider.h"
#include "core/data/StoreAliases.h"
#include "core/deviceservices/DocumentImportService.h"
#include "core/models/BackgroundJob.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/content/IDownloadSettings.h"
#include "core/viewmodels/content/IMemberListSource.h"
#include "core/viewmodels/content/PlaylistOpener.h"
#include "core/viewmodels/guide/LocalGuideFetcher.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/screens/GuideGridServices.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "core/viewmodels/screens/PlaylistFileImport.h"
#include "core/viewmodels/search/SearchResultsViewModel.h"
#include "core/viewmodels/services/ConfirmingGate.h"
#include "core/viewmodels/services/LockedItems.h"
#include "core/viewmodels/services/OpenRequestPublisher.h"
#include "core/viewmodels/services/PlaylistReadiness.h"
#include "core/viewmodels/services/RecordingFiles.h"
#include "core/viewmodels/services/RecordingTransfers.h"
#include "core/viewmodels/services/ServicePlaylistCodes.h"
#include "core/viewmodels/services/StoredDownloadSwitch.h"
#include "core/viewmodels/services/StoredFilmDetails.h"
#include "core/viewmodels/stores/DownloadLookup.h"
#include "core/viewmodels/stores/GuideStoreServices.h"
#include "core/viewmodels/stores/PlaylistFormStore.h"
#include "core/viewmodels/stores/StoredChannelProgrammes.h"
#include "net/BackgroundDownloadManager.h"
#include "net/PushRegistrationService.h"
#include "net/RealtimeEventSource.h"
#include "net/ScheduleBackgroundDownloadManager.h"
#include "platform/async/SystemDelaySource.h"
#include "platform/base/Clock.h"
#include "platform/base/Messenger.h"
#include "platform/base/Preferences.h"
#include "platform/base/SpdlogLoggerFactory.h"
#include "platform/device/DeviceInformation.h"
#include "platform/device/NotificationCenter.h"
#include "platform/device/PortalDocumentChooser.h"
#include "platform/device/RemoteNotificationRegistrar.h"
#include "platform/device/calendar/EventStore.h"
#include "platform/di/ServiceProvider.h"
#include "platform/host/HostWindow.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/mvvm/TextProvider.h"
#include "platform/ui/controllers/WindowRootHost.h"
#include "platform/ui/dialogs/DesktopOpener.h"
#include "platform/ui/dialogs/DialogService.h"
#include "platform/ui/files/ToolkitDocumentChooser.h"
#include "platform/ui/images/ImageLoader.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"
#include "player/AppBasicPlayerViewModel.h"
#include "player/AppPlayerViewModel.h"
#include "player/CastingService.h"
#include "player/LibVlcRendererDiscovery.h"
#include "player/PlayerEngine.h"
#include "player/PlayerServices.h"
#include "player/views/ExternalDisplayHandler.h"
#include "player/views/PlayerVideoView.h"
#include "testing/ResolvedNames.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tavlo {
namespace {

namespace fs = std::filesystem;

// One row: how to check that the registration puts this application's own class behind the
// name. A concrete class is its own implementation.
using Check = std::function<bool(di::ServiceProvider&)>;

template <typename T> Check Resolves()
{
    return [](di::ServiceProvider& p) { return p.Resolve<T>() != nullptr; };
}
// A name whose feature is off while nothing is registered; once registered it must resolve.
template <typename T> Check Optional()
{
    return [](di::ServiceProvider& p) { return !p.CanResolve<T>() || p.Resolve<T>() != nullptr; };
}
template <typename I, typename Real> Check Is()
{
    return [](di::ServiceProvider& p) {
        return std::dynamic_pointer_cast<Real>(p.Resolve<I>()) != nullptr;
    };
}

// Every name the shell, the screens and the application hand to a constructor or resolve, with
// the class the registration must put behind it. Names are written without their namespace.
std::map<std::string, Check> RealServices()
{
    using namespace viewmodels;
    return {
        {"AppCoordinator", Resolves<app::AppCoordinator>()},
        {"AppPlaybackService", Resolves<shell::AppPlaybackService>()},
        {"AppPlayerViewModel", Resolves<player::AppPlayerViewModel>()},
        {"AppBasicPlayerViewModel", Resolves<player::AppBasicPlayerViewModel>()},
        {"CastingService", Resolves<player::CastingService>()},
        {"ChannelItemViewModel", Resolves<ChannelItemViewModel>()},
        {"ContentQuery", Resolves<ContentQuery>()},
        {"DataServiceCoordinator", Resolves<data::DataServiceCoordinator>()},
        {"DatabaseProvider", Resolves<data::DatabaseProvider>()},
        {"DesktopOpener", Resolves<ui::DesktopOpener>()},
        {"DeviceInfoService", Is<deviceservices::DeviceInfoService, app::AppDeviceInfo>()},
        {"DocumentImportService", Resolves<deviceservices::DocumentImportService>()},
        {"DownloadStatusUpdater", Resolves<app::DownloadStatusUpdater>()},
        {"EngineRestartAdapter", Resolves<shell::EngineRestartAdapter>()},
        {"EntryStore", Resolves<data::EntryStore>()},
        {"EventStore", Resolves<device::EventStore>()},
        {"FilmSearchViewModel", Resolves<FilmSearchViewModel>()},
        {"GuideImporter", Resolves<app::GuideImporter>()},
        {"IAdjacentPlayback", Is<player::IAdjacentPlayback, channels::ZappingNeighbours>()},
        {"IBackgroundDownloadManager",
         Is<net::IBackgroundDownloadManager, net::BackgroundDownloadManager>()},
        {"IBackgroundJobSource", Is<models::IBackgroundJobSource, app::BackgroundJobRegistry>()},
        {"IChannelProgrammeSource", Is<IChannelProgrammeSource, StoredChannelProgrammes>()},
        {"IClock", Is<base::IClock, base::SystemClock>()},
        {"ICodeService", Is<ICodeService, ServicePlaylistCodes>()},
        {"IDelaySource", Is<async::IDelaySource, async::SystemDelaySource>()},
        {"IDeviceKindService", Is<app::IDeviceKindService, app::DeviceKindSource>()},
        {"IDialogService", Is<mvvm::IDialogService, ui::DialogService>()},
        {"IDiscoveryModeProvider", Resolves<player::IDiscoveryModeProvider>()},
        // The desktop's chooser where a session bus is present, else the toolkit's.
        {"IDocumentChooser",
         [](di::ServiceProvider& p) {
             auto chooser = p.Resolve<device::IDocumentChooser>();
             return std::dynamic_pointer_cast<device::PortalDocumentChooser>(chooser) ||
                    std::dynamic_pointer_cast<ui::ToolkitDocumentChooser>(chooser);
         }},
        {"IDownloadLookup", Is<IDownloadLookup, DownloadLookup>()},
        {"IDownloadReader", Is<app::IDownloadReader, app::StoredDownloads>()},
        {"IDownloadSaver", Is<app::IDownloadSaver, app::StoredDownloads>()},
        {"IDownloadSettings", Is<IDownloadSettings, StoredDownloadSwitch>()},
        {"IFileSuffixProvider", Is<IFileSuffixProvider, RecordingFiles>()},
        {"IFilmDetailSource", Is<IFilmDetailSource, StoredFilmDetails>()},
        {"IGateService", Is<IGateService, ConfirmingGate>()},
        {"IGuideChannelSource", Is<IGuideChannelSource, GuideStoreServices>()},
        {"IGuideFetcher", Is<IGuideFetcher, LocalGuideFetcher>()},
        {"IGuideReader", Is<IGuideReader, GuideStoreServices>()},
        {"ILoggerFactory", Is<base::ILoggerFactory, base::SpdlogLoggerFactory>()},
        {"IMemberListSource", Resolves<IMemberListSource>()},
        {"INotificationActionService",
         Is<shell::INotificationActionService,
            shell::NotificationActionService<shell::AppDownloadsViewModel>>()},
        {"IOpenService", Is<IOpenService, OpenRequestPublisher>()},
        {"IPlaylistFormStore", Is<IPlaylistFormStore, PlaylistFormStore>()},
        {"IPlaybackAddressConverter",
         Is<player::IPlaybackAddressConverter, shell::PlaybackAddressConverter>()},
        {"IPlaybackService", Is<player::IPlaybackService, shell::AppPlaybackService>()},
        {"IPlayerService", Is<shell::IPlayerService, shell::AppPlaybackService>()},
        {"IProgrammeActionPresenter",
         Is<IProgrammeActionPresenter, channels::ProgrammeActionsService>()},
        {"IPlaylistOpener",
         Is<IPlaylistOpener, NavigatingPlaylistOpener<shell::AppPlaylistScreen>>()},
        {"IProgrammeStore", Is<IProgrammeStore, GuideStoreServices>()},
        // No push hub is configured here: the realtime channel keeps no connection.
        {"IRealtimeEventSource", Is<net::IRealtimeEventSource, net::RealtimeEventSource>()},
        {"IRecordingFolderProvider", Is<IRecordingFolderProvider, RecordingFiles>()},
        {"IRecordingScheduler", Is<IRecordingScheduler, RecordingTransfers>()},
        {"IRefreshStateReader", Is<IRefreshStateReader, GuideStoreServices>()},
        {"IRefreshStateWriter", Is<IRefreshStateWriter, GuideStoreServices>()},
        {"IRendererDiscovery", Is<player::IRendererDiscovery, player::LibVlcRendererDiscovery>()},
        {"IScheduleBackgroundDownloadManager",
         Is<net::IScheduleBackgroundDownloadManager, net::ScheduleBackgroundDownloadManager>()},
        {"ISettingsRecords", Is<app::ISettingsRecords, app::SettingsRecordsStore>()},
        {"IStatusSource", Is<app::IStatusSource, PlaylistReadiness>()},
        {"IViewPresenter", Is<mvvm::IViewPresenter, shell::TavloViewPresenter>()},
        {"IZappingChannelSource",
         Is<channels::IZappingChannelSource, channels::StoredZappingChannels>()},
        {"ImageLoader", Resolves<ui::ImageLoader>()},
        {"LiveSearchViewModel", Resolves<LiveSearchViewModel>()},
        {"Messenger", Resolves<base::Messenger>()},
        {"MiniPlayerViewFactory", Resolves<shell::MiniPlayerViewFactory>()},
        {"NavigationService", Resolves<mvvm::NavigationService>()},
        {"NotificationCenter", Resolves<device::NotificationCenter>()},
        {"PaletteService", Is<shell::PaletteService, shell::Palette>()},
        {"PeriodicSyncService", Resolves<PeriodicSyncService>()},
        {"PlaybackRestarter", Resolves<app::PlaybackRestarter>()},
        {"PlayerEngine", Resolves<player::PlayerEngine>()},
        {"PlayerVideoView", Resolves<player::PlayerVideoView>()},
        {"PlaylistFeedback", Resolves<app::PlaylistFeedback>()},
        {"PlaylistFileImport", Resolves<PlaylistFileImport>()},
        {"PlaylistPayloadInbox", Resolves<app::PlaylistPayloadInbox>()},
        {"PlaylistRepository", Resolves<app::PlaylistRepository>()},
        {"PlaylistTextInbox", Resolves<app::PlaylistTextInbox>()},
        {"PushRegistrationService", Resolves<net::PushRegistrationService>()},
        {"RemoteNotificationRegistrar", Resolves<device::RemoteNotificationRegistrar>()},
        {"Preferences", Resolves<base::Preferences>()},
        {"SeriesSearchViewModel", Resolves<SeriesSearchViewModel>()},
        {"StoredPushHubSettings", Resolves<app::StoredPushHubSettings>()},
        {"TextProvider", Resolves<mvvm::TextProvider>()},
        {"TextService", Resolves<app::TextService>()},
        {"ViewControllerRegistry", Resolves<ui::ViewControllerRegistry>()},
        {"WindowShape", Resolves<shell::WindowShape>()},
        // Looked up with TryResolve, their features off while nothing is registered: what the
        // window's activation tells (no screen asks for it yet), the gallery's screen palette
        // (the application's palette service comes first), and the second screen of the player's
        // views, which the player registers once it drives them.
        {"IActivationListener", Optional<shell::IActivationListener>()},
        {"ScreenPalette", Optional<shell::ScreenPalette>()},
        {"ExternalDisplayHandler", Optional<player::ExternalDisplayHandler>()},
    };
}

// The environment of one application: its folders in a temporary home, off screen.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const fs::path& home)
    {
        for (const auto& [variable, folder] :
             {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"},
              std::pair{"XDG_STATE_HOME", "state"}, std::pair{"XDG_CONFIG_HOME", "config"}}) {
            fs::create_directories(home / folder);
            Set(variable, (home / folder).string());
        }
        Set("SDL_VIDEODRIVER", "offscreen");
    }
    ~ScopedEnvironment()
    {
        for (const auto& [variable, value] : saved_) {
            if (value)
                ::setenv(variable.c_str(), value->c_str(), 1);
            else
                ::unsetenv(variable.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const std::string& variable, const std::string& value)
    {
        const char* old = std::getenv(variable.c_str());
        saved_[variable] = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv(variable.c_str(), value.c_str(), 1);
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

// The container built as the window's start-up builds it: the platform's device services (real
// loggers, preferences, device facts and notification centre), the real window off screen, the
// real start-up work and the application's screen modules.
class ShellContainerTest : public ::testing::Test {
protected:
    ShellContainerTest() : environment(home.Path())
    {
        base::SpdlogLoggerFactory::Options logging;
        logging.console = false;
        logging.logFolder = home / "logs";
        auto loggers = std::make_shared<base::SpdlogLoggerFactory>(logging);
        auto preferences = std::make_shared<base::Preferences>(home / "preferences");
        window = std::make_unique<host::HostWindow>();
        rootHost = std::make_unique<ui::WindowRootHost>(window->root());
        registry = std::make_shared<ui::ViewControllerRegistry>();

        shell::ShellContainer::Platform platform;
        platform.Loggers = loggers;
        platform.Preferences = preferences;
        platform.DeviceInformation = std::make_shared<device::DeviceInformation>(preferences);
        platform.NotificationCenter = device::NotificationCenter::Current();
        platform.RootHost = rootHost.get();
        platform.Window = &window->root();
        platform.AppPalette = std::make_shared<shell::Palette>();
        platform.Registry = registry;
        platform.DemoFolder = TAVLO_DEMO_DIR;
        platform.Modules = AppScreenModules();
        shell::ShellStartupService::Sources sources;
        sources.demoFolder = TAVLO_DEMO_DIR;
        sources.workFolder = home / "demo";
        platform.MakeStartup = [sources](std::weak_ptr<di::ServiceProvider> provider) {
            return std::make_shared<shell::ShellStartupService>(std::move(provider), sources);
        };
        provider = shell::ShellContainer::Build(platform);
    }

    ~ShellContainerTest() override
    {
        provider.reset();
        rootHost.reset();
        window.reset();
    }

    tavlo::testing::TempDir home{"tavlo-container"};
    ScopedEnvironment environment;
    std::unique_ptr<host::HostWindow> window;
    std::unique_ptr<ui::WindowRootHost> rootHost;
    std::shared_ptr<ui::ViewControllerRegistry> registry;
    std::shared_ptr<di::ServiceProvider> provider;
};

TEST_F(ShellContainerTest, EveryNameTheSourcesResolveIsInTheTable)
{
    const auto table = RealServices();
    const auto names = tavlo::testing::ResolvedNames::In({"app", "player", "apps/tavlo"});
    ASSERT_GT(names.size(), 50u) << "the scan of the sources found too little to be right";
    for (const auto& [name, where] : names)
        EXPECT_TRUE(table.contains(name))
            << name << " (resolved in " << where << ") has no row in the table";
}

TEST_F(ShellContainerTest, TheRegistrationPutsTheApplicationsOwnClassBehindEveryName)
{
    for (const auto& [name, isReal] : RealServices()) {
        try {
            EXPECT_TRUE(isReal(*provider)) << name << " is not the application's own";
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << " does not resolve: " << error.what();
        }
    }
}

TEST_F(ShellContainerTest, EveryScreensViewModelIsMadeByTheContainer)
{
    const auto types = registry->viewModelTypes();
    ASSERT_GT(types.size(), 20u) << "the screens were not registered";
    for (const auto& type : types) {
        try {
            EXPECT_NE(provider->Resolve(type), nullptr) << type.name();
        } catch (const std::exception& error) {
            ADD_FAILURE() << type.name() << " has a screen but no view model: " << error.what();
        }
    }
}

// The live list, the guide and the film detail add programmes to one calendar: each store
// writes its whole file back, so a second one would drop the first one's events.
TEST_F(ShellContainerTest, EveryScreenAddsToTheOneCalendar)
{
    auto calendar = provider->Resolve<device::EventStore>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(channels::ChannelScreenServices::Current().Calendar, calendar);
    EXPECT_EQ(channels::GuideScreenServicesFrom(*provider).Events, calendar);
}

} // namespace
} // namespace tavlo
