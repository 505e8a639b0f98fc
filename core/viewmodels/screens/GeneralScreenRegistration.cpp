/*
 * Wires the general screens and the services behind them into the dependency container. Services
 * come first, then the view models that take them, then the content screens. Long-lived services
 * are lazy singletons, created when first resolved, while view models are transient. Several
 * singletons implement more than one interface, and forwards lead those interfaces to the same
 * object. Where a registration is guarded by a Contains check, one made earlier by the application
 * is kept, so replacements have to be registered before AddGeneralScreens runs.
 */
#include "core/viewmodels/screens/GeneralScreenRegistration.h"

#include "core/app/guide/GuideCatalog.h"
#include "core/app/guide/GuideImporter.h"
#include "core/app/guide/GuideRefresher.h"
#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/data/DatabaseProvider.h"
#include "core/data/LocalStore2.h"
#include "core/data/LocalStore3.h"
#include "core/data/ProgrammeDataService.h"
#include "core/data/ProgrammeStore.h"
#include "core/data/StoreAliases.h"
#include "core/viewmodels/content/ContentScreenRegistration.h"
#include "core/viewmodels/guide/CustomGuideSettings.h"
#include "core/viewmodels/guide/GuideSyncSources.h"
#include "core/viewmodels/guide/LocalGuideFetcher.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"
#include "core/viewmodels/screens/AppStartViewModel.h"
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/FirstChoicePickerViewModel.h"
#include "core/viewmodels/screens/FreePlaylistPickerViewModel.h"
#include "core/viewmodels/screens/OnBoardingViewModel.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "core/viewmodels/screens/SecondChoicePickerViewModel.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "core/viewmodels/screens/WhatsNewViewModel.h"
#include "core/viewmodels/services/AppVersionTexts.h"
#include "core/viewmodels/services/ConfiguredServiceClient.h"
#include "core/viewmodels/services/DownloadTransfers.h"
#include "core/viewmodels/services/RecordingFiles.h"
#include "core/viewmodels/services/RecordingTransfers.h"
#include "core/viewmodels/services/ServiceFreeList.h"
#include "core/viewmodels/stores/GuideEntryStore.h"
#include "core/viewmodels/stores/GuideStoreServices.h"
#include "core/viewmodels/stores/PlaylistFormStore.h"
#include "core/viewmodels/stores/RecordModelAdapter.h"
#include "core/viewmodels/stores/StoredChannelProgrammes.h"
#include "core/viewmodels/stores/SyncStatusStore.h"
#include "net/BackgroundDownloadManager.h"
#include "net/ScheduleBackgroundDownloadManager.h"
#include "platform/base/AsciiText.h"
#include "platform/base/Messenger.h"
#include "platform/base/Preferences.h"
#include "platform/mvvm/MainThreadDispatcher.h"

namespace tavlo::viewmodels {

namespace {

using di::Lifetime;
using di::ServiceProvider;

// Registers a playlist form. The first template argument is the type to resolve, the second the
// type to build, and the rest are the constructor's dependencies in order, so this helper fits
// just those forms that take exactly these five.
template <typename Form> void AddPlaylistForm(di::ServiceCollection& services)
{
    services.AddTransient<Form, Form, IPlaylistFormStore, base::ILoggerFactory,
                          mvvm::NavigationService, mvvm::IDialogService, app::TextService>();
}

// Registers a screen whose constructor needs nothing beyond logging and navigation, as the pickers
// do.
template <typename Screen> void AddScreen(di::ServiceCollection& services)
{
    services.AddTransient<Screen, Screen, base::ILoggerFactory, mvvm::NavigationService>();
}

// Registers the stores, adapters and background services. Guarded entries are defaults that give
// way to an earlier registration; unguarded ones are added regardless of what the collection
// already holds.
void AddServices(di::ServiceCollection& services)
{
    services.AddLazySingleton<IPlaylistFormStore, PlaylistFormStore, app::PlaylistRepository,
                              app::AppCoordinator, app::PlaylistFeedback>();
    if (!services.Contains<mvvm::IMainThreadDispatcher>())
        services.AddLazySingleton<mvvm::IMainThreadDispatcher, mvvm::MainThreadDispatcher,
                                  base::ILoggerFactory>();
    // A factory is used because the constructor takes a path, which the container can't supply as
    // a service.
    if (!services.Contains<base::Preferences>())
        services.AddFactory<base::Preferences>(Lifetime::LazySingleton, [](ServiceProvider&) {
            return std::make_shared<base::Preferences>(base::Preferences::DefaultPath());
        });
    if (!services.Contains<data::StatusStore>())
        services.AddLazySingleton<data::StatusStore, data::StatusStore, data::DatabaseProvider,
                                  data::Mapper>();
    // The guide joins its programmes to the playlist's entries: a playlist's load changes what
    // it shows, so the programmes' service follows those loads.
    if (!services.Contains<data::ProgrammeDataService>())
        services.AddFactory<data::ProgrammeDataService>(
            Lifetime::LazySingleton, [](ServiceProvider& p) {
                auto service = std::make_shared<data::ProgrammeDataService>(
                    p.Resolve<data::DatabaseProvider>(), p.Resolve<data::DatabaseOptions>(),
                    p.Resolve<data::Mapper>(), p.Resolve<base::ILoggerFactory>(),
                    p.Resolve<base::Messenger>());
                // Has to happen before the service is handed out, which is why a factory builds
                // it: a plain typed registration would construct the object without subscribing it
                // to the messages.
                service->FollowMessages();
                return service;
            });
    // Reading goes through the shared StatusStore, writing through a data service created here for
    // "SyncStatus". That writer is not registered itself; the store receives it directly.
    services.AddFactory<SyncStatusStore>(Lifetime::LazySingleton, [](ServiceProvider& p) {
        auto writer = std::make_shared<SyncStatusStore::StatusDataService>(
            p.Resolve<data::DatabaseProvider>(), p.Resolve<data::DatabaseOptions>(),
            p.Resolve<data::Mapper>(), p.Resolve<base::ILoggerFactory>(),
            p.Resolve<base::Messenger>(), "SyncStatus");
        return std::make_shared<SyncStatusStore>(p.Resolve<data::StatusStore>(), writer);
    });
    // Reader and writer resolve to the one SyncStatusStore, so PeriodicSyncService, which asks for
    // both separately, reads and writes through the same object.
    services.Forward<ISyncStatusReader, SyncStatusStore>();
    services.Forward<ISyncStatusWriter, SyncStatusStore>();
    services.AddLazySingleton<ISyncEntryStore, GuideEntryStore, data::ProgrammeDataService>();
    if (!services.Contains<data::ProgrammeStore>())
        services
            .AddLazySingleton<data::ProgrammeStore, data::ProgrammeStore, data::DatabaseProvider,
                              data::DatabaseOptions, data::Mapper, base::IClock>();
    // One object answers the guide grid's five storage interfaces. Its refresh-state writer is
    // built by hand because it needs the name "GuideRefreshState" besides its services, in the
    // same way as the sync status writer above.
    services.AddFactory<GuideStoreServices>(Lifetime::LazySingleton, [](ServiceProvider& p) {
        auto states = std::make_shared<GuideStoreServices::StateWriter>(
            p.Resolve<data::DatabaseProvider>(), p.Resolve<data::DatabaseOptions>(),
            p.Resolve<data::Mapper>(), p.Resolve<base::ILoggerFactory>(),
            p.Resolve<base::Messenger>(), "GuideRefreshState");
        return std::make_shared<GuideStoreServices>(
            p.Resolve<data::LocalStore3>(), p.Resolve<data::ProgrammeStore>(),
            p.Resolve<data::ProgrammeDataService>(), p.Resolve<data::LocalStore2>(), states);
    });
    // With these forwards the channel source, guide reader, programme store and both refresh-state
    // interfaces share the singleton above instead of each getting its own.
    services.Forward<IGuideChannelSource, GuideStoreServices>();
    services.Forward<IGuideReader, GuideStoreServices>();
    services.Forward<IProgrammeStore, GuideStoreServices>();
    services.Forward<IRefreshStateReader, GuideStoreServices>();
    services.Forward<IRefreshStateWriter, GuideStoreServices>();
    // The live rows and the guide's channel column: now and next from the stored guide.
    if (!services.Contains<IChannelProgrammeSource>())
        services.AddLazySingleton<IChannelProgrammeSource, StoredChannelProgrammes,
                                  data::ProgrammeStore>();
    // Transient, so each channel row gets its own item, while the programme source the items read
    // from is a single shared object.
    if (!services.Contains<ChannelItemViewModel>())
        services.AddTransient<ChannelItemViewModel, ChannelItemViewModel, IPictureAddressSource,
                              IChannelProgrammeSource, ILinkedRecordSource>();
    services.AddLazySingleton<RecordModelAdapter, RecordModelAdapter, data::EntryStore>();
    // Recording and transfers over the core's background managers.
    services.AddLazySingleton<RecordingFiles, RecordingFiles, app::IRecordingFolderProvider>();
    // Two interfaces bear this name. The unqualified one belongs to this namespace and is served
    // by RecordingFiles, which in turn takes the app namespace's one as its dependency, so the
    // registration does not depend on itself.
    services.Forward<IRecordingFolderProvider, RecordingFiles>();
    services.Forward<IFileSuffixProvider, RecordingFiles>();
    services.AddLazySingleton<IRecordingScheduler, RecordingTransfers,
                              net::IScheduleBackgroundDownloadManager>();
    services
        .AddLazySingleton<DownloadTransfers, DownloadTransfers, net::IBackgroundDownloadManager>();
    // Both views of the transfers lead to one DownloadTransfers, so what the registry side records
    // and what the manager side handles belong to the same object.
    services.Forward<ITransferRegistry, DownloadTransfers>();
    services.Forward<ITransferManager, DownloadTransfers>();
    // Again two interfaces of one name: AppVersionTexts offers this namespace's version on top of
    // the app namespace's service. The guard looks at this namespace's interface, not at the
    // app's.
    if (!services.Contains<IAppInfoService>())
        services.AddLazySingleton<IAppInfoService, AppVersionTexts, app::IAppInfoService>();
    services.AddLazySingleton<CustomGuideSettings, CustomGuideSettings, app::GuideCatalog,
                              app::GuideImporter, app::GuideRefresher, base::ILoggerFactory>();
    // The custom guide screen takes these three interfaces as separate dependencies; here they are
    // one object.
    services.Forward<ICustomGuideChecker, CustomGuideSettings>();
    services.Forward<ICustomGuideStore, CustomGuideSettings>();
    services.Forward<IGuideNumberSource, CustomGuideSettings>();
    services.AddLazySingleton<IGuideFetcher, LocalGuideFetcher, app::GuideRefresher,
                              data::DatabaseProvider, data::Mapper>();
    // The free playlists come from the system's REST service where one is configured.
    if (!services.Contains<IFreeListService>())
        services.AddFactory<IFreeListService>(Lifetime::LazySingleton, [](ServiceProvider& p) {
            // The client is created when the free list is first resolved, not during registration,
            // so the provider is complete by then.
            return std::make_shared<ServiceFreeList>(ConfiguredServiceClient::Create(p));
        });
    // The periodic synchronisation runs over the user's guides unless the shell brings the
    // system's guide service.
    if (!services.Contains<ISyncSubjectSource>() && !services.Contains<ISyncEntrySource>()) {
        // The two sources are treated as a pair. If just one is registered beforehand, neither
        // default is added, and since PeriodicSyncService resolves both, whoever brings one has to
        // bring the other as well.
        services.AddLazySingleton<GuideSyncSources, GuideSyncSources, data::LocalStore3,
                                  IGuideFetcher>();
        services.Forward<ISyncSubjectSource, GuideSyncSources>();
        services.Forward<ISyncEntrySource, GuideSyncSources>();
    }
    // Its timer waits where the application's timers wait (the machine's clock without one).
    services.AddFactory<PeriodicSyncService>(Lifetime::LazySingleton, [](ServiceProvider& p) {
        // The delay source is the one dependency fetched with TryResolve, because it may be
        // absent; the others are resolved as required services. The timings are passed
        // default-constructed.
        return std::make_shared<PeriodicSyncService>(
            p.Resolve<ISyncEntrySource>(), p.Resolve<ISyncEntryStore>(),
            p.Resolve<ISyncSubjectSource>(), p.Resolve<ISyncStatusReader>(),
            p.Resolve<ISyncStatusWriter>(), p.Resolve<base::ILoggerFactory>(),
            p.Resolve<mvvm::IDialogService>(), p.Resolve<app::TextService>(),
            p.Resolve<mvvm::IMainThreadDispatcher>(), p.Resolve<base::IClock>(),
            PeriodicSyncTimings(), p.TryResolve<async::IDelaySource>());
    });
}

// Registers the view models as transient, so that opening a screen again starts with a new object
// and not with the previous form's input.
void AddViewModels(di::ServiceCollection& services)
{
    AddPlaylistForm<AddPlaylistUrlViewModel>(services);
    AddPlaylistForm<AddPlaylistXtreamCodesViewModel>(services);
    AddPlaylistForm<AddPlaylistCodeViewModel>(services);
    // Fits the shared helper because the edit form inherits the constructors of
    // AddPlaylistUrlViewModel.
    AddPlaylistForm<EditPlaylistUrlViewModel>(services);
    // Written out because this form takes the free list service as a sixth dependency, after the
    // five that the helper supplies.
    services.AddTransient<AddPlaylistFreeIptvViewModel, AddPlaylistFreeIptvViewModel,
                          IPlaylistFormStore, base::ILoggerFactory, mvvm::NavigationService,
                          mvvm::IDialogService, app::TextService, IFreeListService>();
    AddScreen<FreePlaylistPickerViewModel>(services);
    services
        .AddTransient<SettingsCustomEpgViewModel, SettingsCustomEpgViewModel, base::ILoggerFactory,
                      mvvm::NavigationService, ICustomGuideStore, mvvm::IDialogService,
                      ICustomGuideChecker, app::TextService, IGuideNumberSource>();
    AddScreen<FirstChoicePickerViewModel>(services);
    AddScreen<SecondChoicePickerViewModel>(services);
    // IAppInfoService here is this namespace's interface, so the start screen gets AppVersionTexts
    // unless another implementation was registered first.
    services.AddTransient<AppStartViewModel, AppStartViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::BackgroundJobRegistry, IAppStartupService,
                          IAppInfoService, base::Preferences>();
    services.AddTransient<WhatsNewViewModel, WhatsNewViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::TextService>();
    services.AddTransient<OnBoardingViewModel, OnBoardingViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::TextService>();
}

} // namespace

// The application calls this after its own registrations, since the Contains checks see just what
// is already in the collection. The content screens come last and therefore find the services and
// view models added here.
void GeneralScreenRegistration::AddGeneralScreens(di::ServiceCollection& services)
{
    AddServices(services);
    AddViewModels(services);
    ContentScreenRegistration::AddContentScreens(services);
}

} // namespace tavlo::viewmodels
