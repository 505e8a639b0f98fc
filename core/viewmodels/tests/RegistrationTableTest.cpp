/*
 * Builds the container much as the running application does and checks that the names its sources
 * ask for lead to the intended classes. RealServices maps each name to a small check that resolves
 * it from a provider. One test compares that table with a scan of the sources, so a new dependency
 * without a row is noticed; another runs every check against the built container, so a wrong or
 * failing registration is noticed. The two need each other: the scan does not resolve anything,
 * and the checks cover only names that have a row. The last test uses the same container to see
 * how the free list answers without a configured service.
 */
#include "ScreenTestSupport.h"

#include "core/app/CoreServiceRegistration.h"
#include "core/app/diagnostics/CrashReportStore.h"
#include "core/app/diagnostics/DiagnosticsSources.h"
#include "core/app/guide/GuideCatalog.h"
#include "core/app/guide/GuideImporter.h"
#include "core/app/guide/GuideRefresher.h"
#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/app/jobs/DownloadServices.h"
#include "core/app/jobs/DownloadStatusUpdater.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/app/playlists/HttpPlaylistSource.h"
#include "core/app/playlists/LinkRepository.h"
#include "core/app/playlists/PlaylistContentReader.h"
#include "core/app/playlists/PlaylistFeedback.h"
#include "core/app/playlists/PlaylistRepository.h"
#include "core/app/services/AppDeviceInfo.h"
#include "core/app/services/AppInfoTexts.h"
#include "core/app/services/DeskTicketSupport.h"
#include "core/app/services/DeviceKindSource.h"
#include "core/app/services/DiagnosticsExport.h"
#include "core/app/services/DownloadRestorer.h"
#include "core/app/services/LaunchCounter.h"
#include "core/app/services/RecordingFolderSource.h"
#include "core/app/services/RecordingRestorer.h"
#include "core/app/services/RestoredDownloadStates.h"
#include "core/app/services/ServiceClientSupport.h"
#include "core/app/services/SettingsRecordsStore.h"
#include "core/app/services/StoredAmounts.h"
#include "core/app/services/StoredDeskSettings.h"
#include "core/app/services/StoredDownloadList.h"
#include "core/app/services/StoredProgrammeCleanup.h"
#include "core/app/services/TransferSupport.h"
#include "core/app/texts/TextService.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/data/DownloadDataService.h"
#include "core/data/LocalStore11.h"
#include "core/data/LocalStore12.h"
#include "core/data/LocalStore2.h"
#include "core/data/LocalStore5.h"
#include "core/data/LocalStore8.h"
#include "core/data/PlaylistContentService.h"
#include "core/data/ProgrammeDataService.h"
#include "core/data/ProgrammeStore.h"
#include "core/data/StoreAliases.h"
#include "core/deviceservices/AppInfoService.h"
#include "core/deviceservices/LocalNotificationService.h"
#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/ChannelListXmlParser.h"
#include "core/ingest/GuideChannelCheck.h"
#include "core/ingest/GuideProgrammeCheck.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "core/ingest/ProgrammeGuideXmlParser.h"
#include "core/ingest/SimplePlaylistParser.h"
#include "core/viewmodels/content/ContentListViewModel.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/content/DeskTicketSender.h"
#include "core/viewmodels/content/FilmTransfers.h"
#include "core/viewmodels/content/IMemberListSource.h"
#include "core/viewmodels/content/PlaylistTileServices.h"
#include "core/viewmodels/content/ServiceDeskServices.h"
#include "core/viewmodels/content/SettingsServiceDeskViewModel.h"
#include "core/viewmodels/guide/CustomGuideSettings.h"
#include "core/viewmodels/guide/GuideSyncSources.h"
#include "core/viewmodels/guide/LocalGuideFetcher.h"
#include "core/viewmodels/items/ChannelItemViewModel.h"
#include "core/viewmodels/items/ProgressItemViewModel.h"
#include "core/viewmodels/lists/ContentServices.h"
#include "core/viewmodels/lists/EntryServices.h"
#include "core/viewmodels/screens/AppStartServices.h"
#include "core/viewmodels/screens/GeneralScreenRegistration.h"
#include "core/viewmodels/screens/PeriodicSyncService.h"
#include "core/viewmodels/search/EntrySearch.h"
#include "core/viewmodels/sections/LiveChannelListViewModel.h"
#include "core/viewmodels/services/AppVersionTexts.h"
#include "core/viewmodels/services/ConfirmingGate.h"
#include "core/viewmodels/services/DownloadTransfers.h"
#include "core/viewmodels/services/InstallationNumber.h"
#include "core/viewmodels/services/LockedItems.h"
#include "core/viewmodels/services/OpenRequestPublisher.h"
#include "core/viewmodels/services/PlaylistReadiness.h"
#include "core/viewmodels/services/RecordingFiles.h"
#include "core/viewmodels/services/RecordingTransfers.h"
#include "core/viewmodels/services/ServiceFreeList.h"
#include "core/viewmodels/services/ServicePlaylistCodes.h"
#include "core/viewmodels/services/StoredDownloadSwitch.h"
#include "core/viewmodels/services/StoredFilmDetails.h"
#include "core/viewmodels/services/StoredItemPictures.h"
#include "core/viewmodels/services/StoredRelatedFilms.h"
#include "core/viewmodels/stores/ChannelModelStore.h"
#include "core/viewmodels/stores/DownloadLookup.h"
#include "core/viewmodels/stores/GuideEntryStore.h"
#include "core/viewmodels/stores/GuideStoreServices.h"
#include "core/viewmodels/stores/PlaylistFormStore.h"
#include "core/viewmodels/stores/RecordModelAdapter.h"
#include "core/viewmodels/stores/StoredChannelProgrammes.h"
#include "core/viewmodels/stores/SyncStatusStore.h"
#include "net/BackgroundDownloadManager.h"
#include "net/QueuedTaskProcessor.h"
#include "net/ScheduleBackgroundDownloadManager.h"
#include "net/SupportTicketService.h"
#include "platform/base/SpdlogLoggerFactory.h"
#include "platform/device/DeviceInformation.h"
#include "platform/device/NotificationCenter.h"
#include "platform/mvvm/MainThreadDispatcher.h"
#include "testing/ResolvedNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace tavlo::viewmodels {
namespace {

// The start-up work belongs to the shell (it installs the demo or the playlist given on the
// command line); the core only awaits it.
class ShellStartWork : public IAppStartupService {
public:
    // Finishes without waiting for anything, so a caller that awaits the start-up work carries on
    // at once.
    async::Task<void> StartAsync(async::CancellationToken) override { co_return; }
};

// One row of the table: how to check that the registration puts this application's own class
// behind the name. A concrete class is its own implementation; an interface names the class
// that must stand behind it.
using Check = std::function<bool(di::ServiceProvider&)>;

// For a concrete class, resolving it is the whole check. Used with an interface, as for
// IContentCounter or IMemberListSource, it shows only that something is registered, not which
// class it is; use Is where the class matters.
template <typename T> Check Resolves()
{
    // The provider is a parameter and not captured, so the table can be built and searched without
    // resolving anything. An exception from Resolve is not handled here and reaches the test that
    // runs the check.
    return [](di::ServiceProvider& p) { return p.Resolve<T>() != nullptr; };
}
// The first type is the one asked for and the second is the class expected behind it.
// Is<IPictureLookup, StoredItemPictures>, for example, fails when another implementation of
// IPictureLookup is registered.
template <typename I, typename Real> Check Is()
{
    return [](di::ServiceProvider& p) {
        // The cast gives null both for an object of another class and for a null result, so either
        // makes the check false. A class derived from Real also passes.
        return std::dynamic_pointer_cast<Real>(p.Resolve<I>()) != nullptr;
    };
}
// Joins two checks under one name. It is needed because the table's keys carry no namespace:
// IAppInfoService exists here and in app, and both must be right for the row to pass.
Check Both(Check a, Check b)
{
    // Both checks are copied into the result, as the parameters end with this call. The second is
    // not run when the first is false, and the failure message names the row but not which half
    // failed.
    return [a, b](di::ServiceProvider& p) { return a(p) && b(p); };
}

// Every name that the core's and the network layer's registrations hand to a constructor or
// resolve at run time, with the class the application's registration must put behind it.
// Names are written without their namespace (two interfaces of one name share a row).
std::map<std::string, Check> RealServices()
{
    using ChannelDataService = ContentListViewModel::ChannelDataService;
    // Keys must be spelled as the scan of the sources reports them, with the outer class kept for
    // nested types, as in "PlaylistRepository::PlaylistData". A map keeps the first of two equal
    // keys and silently drops the other, so a second interface of the same name belongs in Both,
    // not in a row of its own. Similar names can mean different types: "DownloadLookup" is the
    // network layer's interface, while "IDownloadLookup" is the one from this namespace. Where one
    // class stands behind several names, as LockedItems does, each row checks the class and not
    // that the object is shared.
    return {
        {"AppCoordinator", Resolves<app::AppCoordinator>()},
        {"AppInfoService", Resolves<deviceservices::AppInfoService>()},
        {"AttributePlaylistParser", Resolves<ingest::AttributePlaylistParser>()},
        {"BackgroundJobRegistry", Resolves<app::BackgroundJobRegistry>()},
        {"ChannelItemViewModel", Resolves<ChannelItemViewModel>()},
        {"ContentListViewModel::ChannelDataService", Resolves<ChannelDataService>()},
        {"ContentQuery", Resolves<ContentQuery>()},
        {"ContentRefresher", Resolves<app::ContentRefresher>()},
        {"DataServiceCoordinator", Resolves<data::DataServiceCoordinator>()},
        {"DatabaseOptions", Resolves<data::DatabaseOptions>()},
        {"DatabaseProvider", Resolves<data::DatabaseProvider>()},
        {"DeskTicketSupport", Resolves<app::DeskTicketSupport>()},
        {"DeviceInformation", Resolves<device::DeviceInformation>()},
        {"DeviceInfoService", Is<deviceservices::DeviceInfoService, app::AppDeviceInfo>()},
        {"DownloadDataService", Resolves<data::DownloadDataService>()},
        {"DownloadFolderSource", Is<net::DownloadFolderSource, app::TransferSupport>()},
        {"DownloadLookup", Is<net::DownloadLookup, app::StoredDownloadList>()},
        {"DownloadStateListener", Is<net::DownloadStateListener, app::RestoredDownloadStates>()},
        {"DownloadStatusUpdater", Resolves<app::DownloadStatusUpdater>()},
        {"DownloadStore", Resolves<data::DownloadStore>()},
        {"EntryStore", Resolves<data::EntryStore>()},
        {"EntrySearch", Resolves<EntrySearch>()},
        {"IContentCounter", Resolves<IContentCounter>()},
        {"IMemberListSource", Resolves<IMemberListSource>()},
        {"IParentRecordSource", Resolves<IParentRecordSource>()},
        {"IPlaylistTileServices", Resolves<IPlaylistTileServices>()},
        {"LiveChannelListViewModel", Resolves<LiveChannelListViewModel>()},
        {"OwnerRecordStore", Resolves<data::OwnerRecordStore>()},
        {"PlaylistStore", Resolves<data::PlaylistStore>()},
        {"StoredAmounts", Resolves<app::StoredAmounts>()},
        {"GuideCatalog", Resolves<app::GuideCatalog>()},
        {"GuideImporter", Resolves<app::GuideImporter>()},
        {"GuideRefresher", Resolves<app::GuideRefresher>()},
        {"HttpClient", Resolves<net::HttpClient>()},
        {"HttpPlaylistSource", Resolves<app::HttpPlaylistSource>()},
        {"IActionService", Is<IActionService, LockedItems>()},
        {"IAppInfoService", Both(Is<IAppInfoService, AppVersionTexts>(),
                                 Is<app::IAppInfoService, app::AppInfoTexts>())},
        {"IAppStartupService", Resolves<IAppStartupService>()},
        {"IBackgroundDownloadManager",
         Is<net::IBackgroundDownloadManager, net::BackgroundDownloadManager>()},
        {"IChannelListXmlParser",
         Is<ingest::IChannelListXmlParser, ingest::ChannelListXmlParser>()},
        {"IChannelModelStore", Is<IChannelModelStore, ChannelModelStore>()},
        {"IChannelProgrammeSource", Is<IChannelProgrammeSource, StoredChannelProgrammes>()},
        {"IClock", Is<base::IClock, base::SystemClock>()},
        {"ICrashReporter", Is<app::ICrashReporter, app::CrashReportStore>()},
        {"ICustomGuideChecker", Is<ICustomGuideChecker, CustomGuideSettings>()},
        {"ICustomGuideStore", Is<ICustomGuideStore, CustomGuideSettings>()},
        {"IDeviceKindService", Is<app::IDeviceKindService, app::DeviceKindSource>()},
        {"IDiagnosticsExporter", Is<app::IDiagnosticsExporter, app::DiagnosticsExport>()},
        {"IDialogService", Resolves<mvvm::IDialogService>()},
        {"IDownloadKeySink", Is<app::IDownloadKeySink, app::DownloadRestorer>()},
        {"IDownloadListSource", Is<app::IDownloadListSource, app::StoredDownloadList>()},
        {"IDownloadLookup", Is<IDownloadLookup, DownloadLookup>()},
        {"IDownloadReader", Is<app::IDownloadReader, app::StoredDownloads>()},
        {"IDownloadSaver", Is<app::IDownloadSaver, app::StoredDownloads>()},
        {"IDownloadSettings", Is<IDownloadSettings, StoredDownloadSwitch>()},
        {"IExportFolderSource", Is<app::IExportFolderSource, app::StateFolderExportSource>()},
        {"IFileSuffixProvider", Is<IFileSuffixProvider, RecordingFiles>()},
        {"IFilmDetailSource", Is<IFilmDetailSource, StoredFilmDetails>()},
        {"IFilmTransfers", Is<IFilmTransfers, FilmTransfers>()},
        {"ICodeService", Is<ICodeService, ServicePlaylistCodes>()},
        {"IFreeListService", Is<IFreeListService, ServiceFreeList>()},
        {"IGateService", Is<IGateService, ConfirmingGate>()},
        {"IGuideChannelCheck", Is<ingest::IGuideChannelCheck, ingest::GuideChannelCheck>()},
        {"IGuideFetcher", Is<IGuideFetcher, LocalGuideFetcher>()},
        {"IGuideNumberSource", Is<IGuideNumberSource, CustomGuideSettings>()},
        {"IGuideProgrammeCheck", Is<ingest::IGuideProgrammeCheck, ingest::GuideProgrammeCheck>()},
        {"ILaunchCounter", Is<app::ILaunchCounter, app::LaunchCounter>()},
        {"ILinkedRecordSource", Is<ILinkedRecordSource, StoredItemPictures>()},
        {"ILoggerFactory", Is<base::ILoggerFactory, base::SpdlogLoggerFactory>()},
        {"IMainThreadDispatcher", Is<mvvm::IMainThreadDispatcher, mvvm::MainThreadDispatcher>()},
        {"IMembershipService", Is<IMembershipService, LockedItems>()},
        {"INotificationSink",
         Is<models::INotificationSink, deviceservices::LocalNotificationService>()},
        {"IOpenService", Is<IOpenService, OpenRequestPublisher>()},
        {"IPictureAddressSource", Is<IPictureAddressSource, StoredItemPictures>()},
        {"IPictureLookup", Is<IPictureLookup, StoredItemPictures>()},
        {"IPlaylistFormStore", Is<IPlaylistFormStore, PlaylistFormStore>()},
        {"IPlaylistFormatDetector",
         Is<ingest::IPlaylistFormatDetector, ingest::PlaylistFormatDetector>()},
        {"IPlaylistParserResolver",
         Is<ingest::IPlaylistParserResolver, ingest::PlaylistParserResolver>()},
        {"IProgrammeCleanup", Is<app::IProgrammeCleanup, app::StoredProgrammeCleanup>()},
        {"IProgrammeGuideXmlParser",
         Is<ingest::IProgrammeGuideXmlParser, ingest::ProgrammeGuideXmlParser>()},
        {"IRecordingFolderProvider",
         Both(Is<IRecordingFolderProvider, RecordingFiles>(),
              Is<app::IRecordingFolderProvider, app::RecordingFolderSource>())},
        {"IRecordingScheduler", Is<IRecordingScheduler, RecordingTransfers>()},
        {"IRelatedFilmSource", Is<IRelatedFilmSource, StoredRelatedFilms>()},
        {"IScheduleBackgroundDownloadManager",
         Is<net::IScheduleBackgroundDownloadManager, net::ScheduleBackgroundDownloadManager>()},
        {"IScheduledDownloadKeySink", Is<app::IScheduledDownloadKeySink, app::RecordingRestorer>()},
        {"ISettingsRecords", Is<app::ISettingsRecords, app::SettingsRecordsStore>()},
        {"IStatusSource", Is<app::IStatusSource, PlaylistReadiness>()},
        {"IStoredPathSource", Is<app::IStoredPathSource, app::CurrentLogFileSource>()},
        {"ISupportContextSource", Is<ISupportContextSource, InstallationNumber>()},
        {"ISupportTicketSender", Is<ISupportTicketSender, DeskTicketSender>()},
        {"ISyncEntrySource", Is<ISyncEntrySource, GuideSyncSources>()},
        {"ISyncEntryStore", Is<ISyncEntryStore, GuideEntryStore>()},
        {"ISyncStatusReader", Is<ISyncStatusReader, SyncStatusStore>()},
        {"ISyncStatusWriter", Is<ISyncStatusWriter, SyncStatusStore>()},
        {"ISyncSubjectSource", Is<ISyncSubjectSource, GuideSyncSources>()},
        {"ITransferManager", Is<ITransferManager, DownloadTransfers>()},
        {"ITransferRegistry", Is<ITransferRegistry, DownloadTransfers>()},
        {"LinkRepository", Resolves<app::LinkRepository>()},
        {"LinkStore", Resolves<data::LinkStore>()},
        {"LocalStore10", Resolves<data::LocalStore10>()},
        {"LocalStore12", Resolves<data::LocalStore12>()},
        {"LocalStore2", Resolves<data::LocalStore2>()},
        {"LocalStore3", Resolves<data::LocalStore3>()},
        {"LocalStore5", Resolves<data::LocalStore5>()},
        {"LocalStore8", Resolves<data::LocalStore8>()},
        {"LocalizedTextProvider", Is<net::LocalizedTextProvider, app::TransferSupport>()},
        {"Mapper", Resolves<data::Mapper>()},
        {"Messenger", Resolves<base::Messenger>()},
        {"NavigationService", Resolves<mvvm::NavigationService>()},
        {"NotificationCenter", Resolves<device::NotificationCenter>()},
        {"PlaylistContentReader", Resolves<app::PlaylistContentReader>()},
        {"PlaylistContentService", Resolves<data::PlaylistContentService>()},
        {"PlaylistFeedback", Resolves<app::PlaylistFeedback>()},
        {"PlaylistPayloadInbox", Resolves<app::PlaylistPayloadInbox>()},
        {"PlaylistRepository", Resolves<app::PlaylistRepository>()},
        {"PlaylistRepository::PlaylistData", Resolves<app::PlaylistRepository::PlaylistData>()},
        {"PlaylistTextInbox", Resolves<app::PlaylistTextInbox>()},
        {"Preferences", Resolves<base::Preferences>()},
        {"ProgrammeDataService", Resolves<data::ProgrammeDataService>()},
        {"ProgrammeStore", Resolves<data::ProgrammeStore>()},
        {"ProgressItemViewModel", Resolves<ProgressItemViewModel>()},
        {"QueuedTaskProcessor", Resolves<net::QueuedTaskProcessor>()},
        {"RecordModelAdapter", Resolves<RecordModelAdapter>()},
        {"ServiceClientSupport", Resolves<app::ServiceClientSupport>()},
        {"SettingsRecordsStore::RecordWriter", Resolves<app::SettingsRecordsStore::RecordWriter>()},
        {"SimplePlaylistParser", Resolves<ingest::SimplePlaylistParser>()},
        {"StatusStore", Resolves<data::StatusStore>()},
        {"StoredDeskSettings", Resolves<app::StoredDeskSettings>()},
        {"StoredEntries", Resolves<StoredEntries>()},
        {"SupportTicketService", Resolves<net::SupportTicketService>()},
        {"TextProvider", Resolves<mvvm::TextProvider>()},
        {"TextService", Resolves<app::TextService>()},
    };
}

// Services the shell brings from the window: the dialogs, the presenter and its start-up work.
// The core cannot build them; the rows above only check that they resolve.
const std::set<std::string> kFromTheWindow{"IDialogService", "IAppStartupService",
                                           "NavigationService"};

// Optional services the core asks for with TryResolve and works without: a relay of film
// download percentages (the stored download's state already follows the transfer), a service
// started after the core and where the timers wait (the machine's clock without one).
const std::set<std::string> kOptional{"IDownloadProgressSink", "IStartService", "IDelaySource"};

// Services the screens' modules register beside the core (the guide's stores and its action
// presenter, the guide's view model over them, the screen a playlist tile opens, the import of
// playlist files over the window's file chooser): the core resolves them only when a screen that
// needs them is built, and the screens' tests check them.
const std::set<std::string> kFromTheScreens{
    "EPGGridViewModel",    "IGuideChannelSource",       "IGuideReader",
    "IPlaylistOpener",     "IProgrammeActionPresenter", "IProgrammeStore",
    "IRefreshStateReader", "IRefreshStateWriter",       "PlaylistFileImport"};

// The container as the shell fills it: the platform's services (real loggers, the system clock,
// the device facts and the notification centre, preferences and the database in a temporary
// folder), the window's dialogs and presenter, then the core's and the screens' registrations.
class RegistrationTableTest : public ::testing::Test {
protected:
    // Runs anew for each test, so every test has its own container and folder. What the platform
    // and the window bring is registered first, then the core, then the screens, and the provider
    // is built last. If a step throws, the destructor does not run and the test fails before its
    // body.
    RegistrationTableTest()
    {
        base::SpdlogLoggerFactory::Options logging;
        // Keeps log lines out of the test's output; they go to the temporary folder instead.
        logging.console = false;
        logging.logFolder = dir.Path() / "logs";
        auto& services = screen.services;
        // Held in a variable because it is used twice: it is registered for the services, and it
        // creates the logger of the notification service below. Both uses therefore share one set
        // of logging options.
        auto loggers = std::make_shared<base::SpdlogLoggerFactory>(logging);
        services.AddInstance<base::ILoggerFactory>(loggers);
        // Registered as a class for the container to create, whereas the neighbouring services are
        // handed over as finished objects. The table expects exactly the system clock here, so a
        // manual clock would fail its row.
        services.AddSingleton<base::IClock, base::SystemClock>();
        // The file lies in the temporary folder, so a run neither reads nor changes the user's own
        // preferences. The same object is registered and given to the device information, so both
        // work on the same values.
        auto preferences = std::make_shared<base::Preferences>(dir.Path() / "preferences");
        // No type is named, so it is taken from the pointer and the object is registered under its
        // own class, base::Preferences. The instances below that name an interface are found under
        // that interface instead.
        services.AddInstance(preferences);
        services.AddInstance(std::make_shared<device::DeviceInformation>(preferences));
        // One centre is both registered and passed to the notification service, so code that
        // resolves it and code that sends through the service deal with the same object. It is
        // obtained from Current and not created here, so unlike the rest of the container it may
        // be shared between tests.
        auto center = device::NotificationCenter::Current();
        services.AddInstance(center);
        // The interface has to be named here. With the type left to deduction, the object would be
        // registered as LocalNotificationService, and a request for INotificationSink would not
        // find this registration.
        services.AddInstance<models::INotificationSink>(
            std::make_shared<deviceservices::LocalNotificationService>(
                loggers->CreateLogger("LocalNotifications"), center));
        // Places the database in the temporary folder through the folder source, so each test
        // starts with its own store and leaves none behind in the user's folders.
        services.AddInstance<data::DatabaseOptions>(std::make_shared<data::LocalDatabaseOptions>(
            std::make_shared<testing::TempFolderSource>(dir.Path())));
        // The core expects this service from outside, so the container has to be given one before
        // names that depend on it can be resolved.
        services.AddInstance<IAppStartupService>(std::make_shared<ShellStartWork>());
        // This and the next call are the subject of the tests: the application's own
        // registrations, used without changes. Replacing a service here would make the table check
        // the test's choice instead of the application's.
        app::CoreServiceRegistration::AddCoreServices(services);
        GeneralScreenRegistration::AddGeneralScreens(services);
        // Has to follow all registrations, since it makes the provider that the tests and the
        // destructor use.
        screen.Build();
    }
    // Stops the periodic sync before anything is torn down. A destructor's body runs before the
    // members are destroyed, so the services and the folder still exist at this point; a timer
    // left running could fire while they are going away.
    ~RegistrationTableTest() override
    {
        // TryResolve is used so that a container without this service ends quietly. The provider
        // itself needs no check, because the destructor runs only after the constructor has
        // finished and built it.
        if (auto sync = screen.provider->TryResolve<PeriodicSyncService>())
            sync->StopTimer();
    }

    // Declared before the container and so destroyed after it: the database, the preferences and
    // the logs in this folder are released before the folder goes. The constructor also needs the
    // path before it registers anything.
    tavlo::testing::TempDir dir;
    testing::ScreenServices screen;
};

// Goes from the sources to the table. Each name found must have a row or be listed as optional or
// as belonging to the screens. The opposite case is not reported: a row whose name is no longer
// used anywhere stays unnoticed here, although its check still runs in the next test.
TEST_F(RegistrationTableTest, EveryNameTheSourcesResolveIsInTheTable)
{
    const auto table = RealServices();
    // Gives each name together with the place that resolves it, and the failure message below
    // prints that place. Only the core and the network layer are scanned, so names used solely
    // elsewhere need no row.
    const auto names = tavlo::testing::ResolvedNames::In({"core", "net"});
    // Guards against a scan that finds nothing, for example because the sources are not where it
    // looks. The loop below would then have nothing to check and the test would pass without
    // meaning. The limit is deliberately rough and need not follow the exact number of names.
    ASSERT_GT(names.size(), 100u) << "the scan of the sources found too little to be right";
    // The expectation is non-fatal, so one run lists all names without a row. To settle a failure,
    // add a row with the class expected behind the name, or add the name to one of the two sets if
    // the core does without it or the screens register it.
    for (const auto& [name, where] : names)
        EXPECT_TRUE(table.contains(name) || kOptional.contains(name) ||
                    kFromTheScreens.contains(name))
            << name << " (resolved in " << where << ") has no row in the table";
    // Keeps the set and the table in step: listing a name as the window's does not excuse it from
    // having a row. Unlike the other two sets, this one adds a demand instead of an exception.
    for (const auto& name : kFromTheWindow)
        EXPECT_TRUE(table.contains(name)) << name;
}

// Goes from the table to the container. All rows use one provider, so a single object created for
// an earlier row may already exist when a later one asks for it. The rows run in the alphabetical
// order of the map, not in the order written.
TEST_F(RegistrationTableTest, TheApplicationsRegistrationPutsItsOwnClassBehindEveryName)
{
    // The map returned by the call lives until the loop ends, because the loop binds to it
    // directly.
    for (const auto& [name, isReal] : RealServices()) {
        // Caught for each row separately, so a constructor that throws or a dependency that is not
        // registered fails its own row and the remaining rows are still checked.
        try {
            // A failure here means that the name resolved without an exception but gave null or an
            // object of another class. A name that could not be resolved is reported in the
            // handler below.
            EXPECT_TRUE(isReal(*screen.provider)) << name << " is not the application's own";
        } catch (const std::exception& error) {
            // Adds the exception's text, which can point to a dependency deeper down than the name
            // in this row. The failure is non-fatal, so the loop goes on.
            ADD_FAILURE() << name << " does not resolve: " << error.what();
        }
    }
}

// Nothing in this fixture configures a service, so the free list has nowhere to ask. It must
// report that as an ordinary result with an error and no data; an exception would fail the test.
TEST_F(RegistrationTableTest, WithoutAConfiguredServiceTheFreeListSaysSo)
{
    auto freeList = screen.Resolve<IFreeListService>();
    const auto entries = testing::Wait(freeList->GetEntriesAsync({}));
    EXPECT_FALSE(entries.Data.has_value());
    // Fatal, unlike the check before it, because the next line reads the error and must not do so
    // when there is none.
    ASSERT_TRUE(entries.Error.has_value());
    // Compares the code and not just the presence of an error, so a failed request or some other
    // fault cannot pass for the answer that no service is configured.
    EXPECT_EQ(entries.Error->Code, ServiceFreeList::kNoServiceCode);
}

} // namespace
} // namespace tavlo::viewmodels
