#include "core/viewmodels/screens/GeneralScreenRegistration.h"

#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/app/playlists/CoordinatorServices.h"
#include "core/app/playlists/IAppCoordinator.h"
#include "core/data/DatabaseProvider.h"
#include "core/data/ProgrammeDataService.h"
#include "core/data/StoreAliases.h"
#include "core/viewmodels/content/ContentScreenRegistration.h"
#include "core/viewmodels/screens/AddPlaylistCodeViewModel.h"
#include "core/viewmodels/screens/AddPlaylistFreeIptvViewModel.h"
#include "core/viewmodels/screens/AddPlaylistXtreamCodesViewModel.h"
#include "core/viewmodels/screens/AppStartViewModel.h"
#include "core/viewmodels/screens/EditPlaylistUrlViewModel.h"
#include "core/viewmodels/screens/FirstChoicePickerViewModel.h"
#include "core/viewmodels/screens/FreePlaylistPickerViewModel.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "core/viewmodels/screens/SecondChoicePickerViewModel.h"
#include "core/viewmodels/screens/SettingsCustomEpgViewModel.h"
#include "core/viewmodels/screens/WhatsNewViewModel.h"
#include "core/viewmodels/stores/GuideEntryStore.h"
#include "core/viewmodels/stores/PlaylistFormStore.h"
#include "core/viewmodels/stores/SyncStatusStore.h"
#include "platform/base/Messenger.h"
#include "platform/mvvm/MainThreadDispatcher.h"

namespace tavlo::viewmodels {

namespace {

using di::Lifetime;
using di::ServiceProvider;

template <typename Form> void AddPlaylistForm(di::ServiceCollection& services)
{
    services.AddTransient<Form, Form, IPlaylistFormStore, base::ILoggerFactory,
                          mvvm::NavigationService, mvvm::IDialogService, app::TextService>();
}

template <typename Screen> void AddScreen(di::ServiceCollection& services)
{
    services.AddTransient<Screen, Screen, base::ILoggerFactory, mvvm::NavigationService>();
}

void AddServices(di::ServiceCollection& services)
{
    services.AddLazySingleton<IPlaylistFormStore, PlaylistFormStore, app::IPlaylistStore,
                              app::IAppCoordinator>();
    if (!services.Contains<mvvm::IMainThreadDispatcher>())
        services.AddLazySingleton<mvvm::IMainThreadDispatcher, mvvm::MainThreadDispatcher,
                                  base::ILoggerFactory>();
    if (!services.Contains<base::Preferences>())
        services.AddFactory<base::Preferences>(Lifetime::LazySingleton, [](ServiceProvider&) {
            return std::make_shared<base::Preferences>(base::Preferences::DefaultPath());
        });
    if (!services.Contains<data::StatusStore>())
        services.AddLazySingleton<data::StatusStore, data::StatusStore, data::DatabaseProvider,
                                  data::Mapper>();
    if (!services.Contains<data::ProgrammeDataService>())
        services.AddLazySingleton<data::ProgrammeDataService, data::ProgrammeDataService,
                                  data::DatabaseProvider, data::DatabaseOptions, data::Mapper,
                                  base::ILoggerFactory, base::Messenger>();
    services.AddFactory<SyncStatusStore>(Lifetime::LazySingleton, [](ServiceProvider& p) {
        auto writer = std::make_shared<SyncStatusStore::StatusDataService>(
            p.Resolve<data::DatabaseProvider>(), p.Resolve<data::DatabaseOptions>(),
            p.Resolve<data::Mapper>(), p.Resolve<base::ILoggerFactory>(),
            p.Resolve<base::Messenger>(), "SyncStatus");
        return std::make_shared<SyncStatusStore>(p.Resolve<data::StatusStore>(), writer);
    });
    services.Forward<ISyncStatusReader, SyncStatusStore>();
    services.Forward<ISyncStatusWriter, SyncStatusStore>();
    services.AddLazySingleton<ISyncEntryStore, GuideEntryStore, data::ProgrammeDataService>();
    services.AddLazySingleton<PeriodicSyncService, PeriodicSyncService, ISyncEntrySource,
                              ISyncEntryStore, ISyncSubjectSource, ISyncStatusReader,
                              ISyncStatusWriter, base::ILoggerFactory, mvvm::IDialogService,
                              app::TextService, mvvm::IMainThreadDispatcher, base::IClock>();
}

void AddViewModels(di::ServiceCollection& services)
{
    AddPlaylistForm<AddPlaylistUrlViewModel>(services);
    AddPlaylistForm<AddPlaylistXtreamCodesViewModel>(services);
    AddPlaylistForm<AddPlaylistCodeViewModel>(services);
    AddPlaylistForm<EditPlaylistUrlViewModel>(services);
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
    services.AddTransient<AppStartViewModel, AppStartViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::BackgroundJobRegistry, IAppStartupService,
                          IAppInfoService, base::Preferences>();
    AddScreen<WhatsNewViewModel>(services);
}

} // namespace

void GeneralScreenRegistration::AddGeneralScreens(di::ServiceCollection& services)
{
    AddServices(services);
    AddViewModels(services);
    ContentScreenRegistration::AddContentScreens(services);
}

} // namespace tavlo::viewmodels
