/*
 * Describes the application core to a service container and returns a list of the entries made
 * along the way. AddCoreServices passes one Registrar through a series of group functions; an
 * entry names a type, how to build it and what it is built from. Factories run at the first
 * resolve, not here, so a group may depend on types that a later group registers. The Contains
 * checks are different: they see only what is in the container at that moment, so entries of the
 * caller's own must be in place before the call to be kept.
 */
#include "core/app/CoreServiceRegistration.h"

#include "core/app/diagnostics/CrashReportStore.h"
#include "core/app/diagnostics/DiagnosticsSources.h"
#include "core/app/diagnostics/ErrorReporter.h"
#include "core/app/diagnostics/VersionChangeCheck.h"
#include "core/app/guide/GuideCatalog.h"
#include "core/app/guide/GuideImporter.h"
#include "core/app/guide/GuideRefresher.h"
#include "core/app/jobs/BackgroundJobRegistry.h"
#include "core/app/jobs/BackgroundJobs.h"
#include "core/app/jobs/DownloadServices.h"
#include "core/app/jobs/DownloadStatusUpdater.h"
#include "core/app/playlists/AppCoordinator.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/app/playlists/HttpPlaylistSource.h"
#include "core/app/playlists/LinkRepository.h"
#include "core/app/playlists/LoadClient.h"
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
#include "core/data/LocalDatabase.h"
#include "core/data/LocalDatabaseOptions.h"
#include "core/data/LocalStore12.h"
#include "core/data/LocalStore5.h"
#include "core/data/PlaylistContentService.h"
#include "core/deviceservices/AppInfoService.h"
#include "core/ingest/IngestionServices.h"
#include "core/ingest/ProgrammeGuideXmlParser.h"
#include "net/BackgroundDownloadManager.h"
#include "net/BackgroundSessionHolder.h"
#include "net/QueuedTaskProcessor.h"
#include "net/ScheduleBackgroundDownloadManager.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Messenger.h"
#include "platform/base/Preferences.h"
#include "platform/device/DeviceInformation.h"
#include "platform/di/TypeName.h"

namespace tavlo::app {

namespace {

using di::Lifetime;
using di::ServiceProvider;

// Registers lazy singletons and keeps the list of what it registered.
class Registrar {
public:
    explicit Registrar(di::ServiceCollection& services) : services_(services) {}

    // For services that need more than other services as arguments, such as a fixed text, a named
    // logger, a path or a setting. The factory gets the provider when the service is first
    // resolved.
    template <typename I> void Factory(std::function<std::shared_ptr<I>(ServiceProvider&)> factory)
    {
        services_.AddFactory<I>(Lifetime::LazySingleton, std::move(factory));
        Record<I>();
    }
    // Deps names, in order, the services Impl is built from. Impl defaults to I, so a class
    // without an interface or dependencies needs only one name.
    template <typename I, typename Impl = I, typename... Deps> void Type()
    {
        services_.AddLazySingleton<I, Impl, Deps...>();
        Record<I>();
    }
    template <typename I, typename Registered> void Forward()
    {
        services_.Forward<I, Registered>();
        Record<I>();
    }
    // Only extends the list and leaves the container alone, so it can also be used for services
    // that other code has added. Duplicates are not checked: a type recorded twice is listed
    // twice.
    template <typename I> void Record()
    {
        registered_.push_back({std::type_index(typeid(I)), di::TypeName<I>()});
    }

    // Held by reference, so the container must outlive the Registrar. The group functions use it
    // directly for their Contains checks.
    di::ServiceCollection& services_;
    // Kept in call order. An entry skipped because the caller already had one does not appear
    // here.
    std::vector<CoreServiceRegistration::RegisteredService> registered_;
};

// Lays the base for the later groups: their stores name the same provider and mapper, and as these
// are singletons, all of them work on one database.
void RegisterData(Registrar& r)
{
    using PlaylistData = PlaylistRepository::PlaylistData;
    // A messenger that is already there is kept, so the core and the shell exchange messages over
    // the same object.
    if (!r.services_.Contains<base::Messenger>())
        r.Type<base::Messenger>();
    // A shell or a test may choose where the database lives.
    if (!r.services_.Contains<data::DatabaseOptions>())
        r.Factory<data::DatabaseOptions>([](ServiceProvider&) {
            // Runs only when the options are first resolved; until then no folder source is
            // created.
            return std::make_shared<data::LocalDatabaseOptions>(
                std::make_shared<data::AppDataFolderSource>());
        });
    // Registered under the interface, so the stores depend on DatabaseProvider and not on
    // LocalDatabase itself.
    r.Type<data::DatabaseProvider, data::LocalDatabase, data::DatabaseOptions,
           base::ILoggerFactory>();
    r.Type<data::Mapper, data::Mapper, base::IClock>();
    r.Type<data::LocalStore3, data::LocalStore3, data::DatabaseProvider, data::Mapper>();
    r.Type<data::LocalStore10, data::LocalStore10, data::DatabaseProvider, data::Mapper>();
    r.Factory<data::LocalStore8>([](ServiceProvider& p) {
        return std::make_shared<data::LocalStore8>(p.Resolve<data::DatabaseProvider>(),
                                                   p.Resolve<data::Mapper>());
    });
    // The last argument is a plain text and not a service, which Type cannot supply; hence the
    // factory.
    r.Factory<PlaylistData>([](ServiceProvider& p) {
        return std::make_shared<PlaylistData>(
            p.Resolve<data::DatabaseProvider>(), p.Resolve<data::DatabaseOptions>(),
            p.Resolve<data::Mapper>(), p.Resolve<base::ILoggerFactory>(),
            p.Resolve<base::Messenger>(), "PlaylistData");
    });
    r.Type<data::DataServiceCoordinator, data::DataServiceCoordinator, data::DatabaseProvider,
           data::DatabaseOptions, data::Mapper, base::ILoggerFactory, base::Messenger>();
    r.Type<data::PlaylistContentService, data::PlaylistContentService, data::DatabaseProvider,
           data::Mapper>();
}

void RegisterNetwork(Registrar& r)
{
    // Preferences are optional here: if none are registered, Create receives a null pointer.
    // RegisterGuides adds them after this group, which works because the lookup waits for the
    // first resolve.
    r.Factory<net::HttpClient>([](ServiceProvider& p) {
        return LoadClient::Create(p.TryResolve<base::Preferences>().get());
    });
    r.Factory<net::QueuedTaskProcessor>([](ServiceProvider& p) {
        return std::make_shared<net::QueuedTaskProcessor>(
            p.Resolve<base::ILoggerFactory>()->CreateLogger("QueuedTaskProcessor"));
    });
}

void RegisterPlaylistWork(Registrar& r)
{
    // The two ingest types get no entry from this Registrar. They must be in the container by the
    // time the reader is resolved.
    r.Type<PlaylistContentReader, PlaylistContentReader, ingest::IPlaylistFormatDetector,
           ingest::IPlaylistParserResolver>();
    r.Type<PlaylistRepository, PlaylistRepository, data::LocalStore8,
           PlaylistRepository::PlaylistData, data::LocalStore3, data::PlaylistContentService>();
    r.Type<LinkRepository, LinkRepository, data::LocalStore10, data::DataServiceCoordinator,
           data::LocalStore3, data::LocalStore8>();
    r.Type<HttpPlaylistSource, HttpPlaylistSource, net::HttpClient, base::ILoggerFactory>();
    r.Type<ContentRefresher, ContentRefresher, base::Messenger, data::LocalStore3>();
    // The dialog service comes from the shell; registering succeeds without it, but resolving this
    // entry needs it.
    r.Type<PlaylistFeedback, PlaylistFeedback, mvvm::IDialogService, mvvm::TextProvider>();
    r.Type<PlaylistTextInbox, PlaylistTextInbox>();
    r.Type<PlaylistPayloadInbox, PlaylistPayloadInbox, base::ILoggerFactory>();
    // The coordinator takes its services as one struct with named fields, so a new dependency
    // needs a field there and an assignment here. The two inboxes are resolved as the same
    // singletons that other code gets, which is how a text or payload left in them can reach the
    // coordinator.
    r.Factory<AppCoordinator>([](ServiceProvider& p) {
        AppCoordinator::Services s;
        s.Loggers = p.Resolve<base::ILoggerFactory>();
        s.Playlists = p.Resolve<PlaylistRepository>();
        s.Links = p.Resolve<LinkRepository>();
        s.Http = p.Resolve<HttpPlaylistSource>();
        s.Reader = p.Resolve<PlaylistContentReader>();
        s.Refresher = p.Resolve<ContentRefresher>();
        s.Notifier = p.Resolve<models::INotificationSink>();
        s.Texts = p.Resolve<mvvm::TextProvider>();
        s.TextTrigger = p.Resolve<PlaylistTextInbox>();
        s.PayloadTrigger = p.Resolve<PlaylistPayloadInbox>();
        s.Clock = p.Resolve<base::IClock>();
        // The limit is a setting; without one, the built-in limit holds.
        if (auto preferences = p.TryResolve<base::Preferences>())
            if (auto limit = preferences->GetInt(kMaxPlaylistBytesSetting); limit && *limit > 0)
                s.MaxPlaylistBytes = static_cast<std::uint64_t>(*limit);
        // A missing, zero or negative setting has left the struct's own limit untouched. The test
        // for a positive value must stay ahead of the cast: -1 as an unsigned 64-bit number would
        // be 18446744073709551615, in effect no limit.
        return std::make_shared<AppCoordinator>(std::move(s));
    });
}

// Error reports and the download status, over the stores above.
void RegisterSupport(Registrar& r)
{
    // This entry and the two after it are used by ErrorReporter, which RegisterAppInfo adds later.
    r.Type<ICrashReporter, CrashReportStore, base::ILoggerFactory, base::IClock>();
    r.Factory<IStoredPathSource>(
        [](ServiceProvider&) { return std::make_shared<CurrentLogFileSource>(); });
    r.Type<IExportFolderSource, StateFolderExportSource>();
    r.Type<data::LocalStore5, data::LocalStore5, data::DatabaseProvider, data::Mapper>();
    r.Type<data::DownloadDataService, data::DownloadDataService, data::DatabaseProvider,
           data::DatabaseOptions, data::Mapper, base::ILoggerFactory, base::Messenger>();
    // Joins a store and a data service in one class, which the next two entries offer as separate
    // reading and saving interfaces.
    r.Type<StoredDownloads, StoredDownloads, data::LocalStore5, data::DownloadDataService>();
    r.Forward<IDownloadReader, StoredDownloads>();
    r.Forward<IDownloadSaver, StoredDownloads>();
    // Asks for the reader and the saver separately, although both lead to StoredDownloads; either
    // side can be exchanged by changing its forward.
    r.Type<DownloadStatusUpdater, DownloadStatusUpdater, base::ILoggerFactory, IDownloadReader,
           IDownloadSaver>();
}

// The background download and recording managers and what they stand on. Each manager has its
// own session (the session's identifier names the folder of its unfinished transfers).
void RegisterTransfers(Registrar& r)
{
    // One class over the download store answers both the application's list interface and the
    // lookup that the network managers use.
    r.Type<StoredDownloadList, StoredDownloadList, data::LocalStore5>();
    r.Forward<IDownloadListSource, StoredDownloadList>();
    r.Forward<net::DownloadLookup, StoredDownloadList>();
    // Supplies both managers with their texts and their target folder through the two forwards
    // below.
    r.Type<TransferSupport, TransferSupport, mvvm::TextProvider>();
    r.Forward<net::LocalizedTextProvider, TransferSupport>();
    r.Forward<net::DownloadFolderSource, TransferSupport>();
    // Both managers report to this one listener, which works through DownloadStatusUpdater and so
    // ends at the stored downloads.
    r.Type<net::DownloadStateListener, RestoredDownloadStates, DownloadStatusUpdater>();
    r.Factory<net::IBackgroundDownloadManager>([](ServiceProvider& p) {
        auto loggers = p.Resolve<base::ILoggerFactory>();
        // The session is created inline and not registered, so nothing else can resolve it and no
        // other manager can end up sharing it.
        return std::make_shared<net::BackgroundDownloadManager>(
            std::make_shared<net::BackgroundSessionHolder>(
                net::BackgroundSessionHolder::kDownloadsIdentifier,
                loggers->CreateLogger("DownloadSession")),
            p.Resolve<net::DownloadFolderSource>(),
            loggers->CreateLogger("BackgroundDownloadManager"),
            p.Resolve<models::INotificationSink>(), p.Resolve<net::DownloadLookup>(),
            p.Resolve<net::LocalizedTextProvider>(), p.Resolve<net::DownloadStateListener>());
    });
    r.Factory<net::IScheduleBackgroundDownloadManager>([](ServiceProvider& p) {
        auto loggers = p.Resolve<base::ILoggerFactory>();
        // The argument order differs from the manager above: the texts come before the lookup
        // here, and a clock is added at the end. Keep this in mind when changing both together.
        return std::make_shared<net::ScheduleBackgroundDownloadManager>(
            std::make_shared<net::BackgroundSessionHolder>(
                net::BackgroundSessionHolder::kRecordingsIdentifier,
                loggers->CreateLogger("RecordingSession")),
            p.Resolve<net::DownloadFolderSource>(),
            loggers->CreateLogger("ScheduleBackgroundDownloadManager"),
            p.Resolve<models::INotificationSink>(), p.Resolve<net::LocalizedTextProvider>(),
            p.Resolve<net::DownloadLookup>(), p.Resolve<net::DownloadStateListener>(),
            p.Resolve<base::IClock>());
    });
    // Each restorer is built from its manager, so resolving one of these sinks also creates that
    // manager and its session.
    r.Type<IDownloadKeySink, DownloadRestorer, net::IBackgroundDownloadManager>();
    r.Type<IScheduledDownloadKeySink, RecordingRestorer, net::IScheduleBackgroundDownloadManager>();
}

// What the jobs that keep the stored data in shape work with.
void RegisterJobServices(Registrar& r)
{
    r.Type<data::LocalStore12, data::LocalStore12, data::DatabaseProvider, data::Mapper>();
    // Built from the same services as PlaylistData in RegisterData, but with its own name text.
    r.Factory<SettingsRecordsStore::RecordWriter>([](ServiceProvider& p) {
        return std::make_shared<SettingsRecordsStore::RecordWriter>(
            p.Resolve<data::DatabaseProvider>(), p.Resolve<data::DatabaseOptions>(),
            p.Resolve<data::Mapper>(), p.Resolve<base::ILoggerFactory>(),
            p.Resolve<base::Messenger>(), "SettingsRecords");
    });
    // Receives the store and the writer as two separate services; both work on the shared database
    // provider.
    r.Type<ISettingsRecords, SettingsRecordsStore, data::LocalStore12,
           SettingsRecordsStore::RecordWriter>();
    // A folder provider registered by the caller takes precedence over the built-in one.
    if (!r.services_.Contains<IRecordingFolderProvider>())
        r.Type<IRecordingFolderProvider, RecordingFolderSource>();
    r.Type<IProgrammeCleanup, StoredProgrammeCleanup, data::DatabaseProvider>();
}

// The user's programme guides: where they are listed, how one is imported, and the refresh
// that keeps them current.
void RegisterGuides(Registrar& r)
{
    // Factories of earlier groups look these preferences up too. Since they run later, they find
    // this entry, or the caller's own if there is one.
    if (!r.services_.Contains<base::Preferences>())
        r.Factory<base::Preferences>([](ServiceProvider&) {
            return std::make_shared<base::Preferences>(base::Preferences::DefaultPath());
        });
    r.Type<GuideCatalog, GuideCatalog, base::Preferences, PlaylistRepository>();
    r.Factory<GuideImporter>([](ServiceProvider& p) {
        // The importer gets a client of its own, made from the same preferences as the shared
        // net::HttpClient but separate from it.
        auto client = LoadClient::Create(p.TryResolve<base::Preferences>().get());
        auto importer = std::make_shared<GuideImporter>(
            client, p.Resolve<ingest::IProgrammeGuideXmlParser>(),
            p.Resolve<data::DatabaseProvider>(), p.Resolve<base::IClock>(),
            p.Resolve<base::ILoggerFactory>());
        // Read once, when the importer is first built; a setting changed afterwards has no effect
        // on that instance. Without a value above zero, the importer keeps the bound it was
        // created with.
        if (auto bound =
                p.Resolve<base::Preferences>()->GetInt(GuideImporter::kMaxProgrammesSetting);
            bound && *bound > 0)
            importer->SetMaxProgrammes(*bound);
        return importer;
    });
    r.Type<GuideRefresher, GuideRefresher, GuideCatalog, GuideImporter, base::IClock,
           base::ILoggerFactory>();
}

// What the application knows about itself: its version texts and how often it started.
void RegisterAppInfo(Registrar& r)
{
    // The center is obtained from Current() and not constructed, so it needs a factory; a caller
    // can put another one in its place beforehand.
    if (!r.services_.Contains<device::NotificationCenter>())
        r.Factory<device::NotificationCenter>(
            [](ServiceProvider&) { return device::NotificationCenter::Current(); });
    r.Type<deviceservices::AppInfoService, deviceservices::AppInfoService,
           device::NotificationCenter>();
    // Wraps AppInfoService behind the core's own interface. The version check, the diagnostics
    // export and the outside services below depend only on that interface.
    r.Type<IAppInfoService, AppInfoTexts, deviceservices::AppInfoService>();
    r.Type<ILaunchCounter, LaunchCounter, base::Preferences>();
    // Combines the version texts, the launch count and the preferences, so resolving it builds the
    // two entries above as well.
    r.Type<VersionChangeCheck, VersionChangeCheck, IAppInfoService, ILaunchCounter,
           base::Preferences>();
    r.Type<StoredAmounts, StoredAmounts, data::DatabaseProvider, data::DatabaseOptions,
           data::Mapper, base::ILoggerFactory, base::Messenger>();
    r.Type<IDiagnosticsExporter, DiagnosticsExport, IAppInfoService, StoredAmounts, GuideCatalog,
           base::IClock>();
    // The end of a chain across two groups: the exporter comes from just above, while the export
    // folder, the log path and the crash reporter come from RegisterSupport.
    r.Type<ErrorReporter, ErrorReporter, base::ILoggerFactory, IDiagnosticsExporter,
           IExportFolderSource, IStoredPathSource, ICrashReporter>();
}

// The machine and the services outside the application: the layout kind of the window, the
// client support of the system's REST service and the service desk that support requests go to.
void RegisterOutside(Registrar& r)
{
    // The default needs preferences, which RegisterGuides has made sure of by the time anything is
    // resolved.
    if (!r.services_.Contains<device::DeviceInformation>())
        r.Type<device::DeviceInformation, device::DeviceInformation, base::Preferences>();
    // GuideLayoutMetrics::Initialize looks for this entry to choose the guide's measures; without
    // it, the compact ones would apply.
    r.Type<IDeviceKindService, DeviceKindSource, device::DeviceInformation>();
    r.Type<deviceservices::DeviceInfoService, AppDeviceInfo, IAppInfoService,
           device::DeviceInformation>();
    r.Type<ServiceClientSupport, ServiceClientSupport, device::DeviceInformation,
           IAppInfoService>();
    // The second argument is a path put together from the configuration folder and a file name, so
    // a factory is needed.
    r.Factory<StoredDeskSettings>([](ServiceProvider& p) {
        return std::make_shared<StoredDeskSettings>(p.Resolve<base::Preferences>(),
                                                    base::AppFolders::Config() /
                                                        StoredDeskSettings::kSecretFileName);
    });
    // The folders are asked for when the service is first resolved, not while the container is
    // being filled.
    r.Factory<DeskTicketSupport>([](ServiceProvider& p) {
        return std::make_shared<DeskTicketSupport>(
            base::AppFolders::Logs(), base::AppFolders::Cache() / "support",
            p.Resolve<IDiagnosticsExporter>(),
            p.Resolve<base::ILoggerFactory>()->CreateLogger("SupportTicket"));
    });
    r.Factory<net::SupportTicketService>([](ServiceProvider& p) {
        auto support = p.Resolve<DeskTicketSupport>();
        // The same object is passed three times because it fills three separate constructor roles.
        // The parameters can thus be served by different objects later without changing the ticket
        // service.
        return std::make_shared<net::SupportTicketService>(
            p.Resolve<StoredDeskSettings>(), support, support, support,
            p.Resolve<base::ILoggerFactory>()->CreateLogger("SupportTicketService"));
    });
}

void RegisterBackgroundJobs(Registrar& r)
{
    // The jobs go straight into the container, past the Registrar, so the lines below list them by
    // hand. A job added there needs its own Record line here, or callers that check the returned
    // list will miss it.
    BackgroundJobRegistry::RegisterJobs(r.services_);
    r.Record<FanOutRefreshJob>();
    r.Record<DefaultRecordsJob>();
    r.Record<PlaylistAutoReloadJob>();
    r.Record<QueuedServiceJobA>();
    r.Record<QueuedServiceJobB>();
    r.Record<SplitKeyHandOffJob>();
    r.Record<CutoffJob>();
    r.Record<ScheduledServiceJob>();
    // The registry is built from the provider itself and not from resolved services, which Type
    // cannot express.
    r.Factory<BackgroundJobRegistry>(
        [](ServiceProvider& p) { return std::make_shared<BackgroundJobRegistry>(p); });
    r.Forward<models::IBackgroundJobSource, BackgroundJobRegistry>();
}

} // namespace

std::vector<CoreServiceRegistration::RegisteredService>
CoreServiceRegistration::AddCoreServices(di::ServiceCollection& services)
{
    Registrar r(services);
    // Writes to the container directly, so the ingestion services are not part of the returned
    // list.
    ingest::RegisterIngestionServices(services);
    // The shell's text provider wins; the built-in text service only fills the gap.
    if (!services.Contains<mvvm::TextProvider>())
        r.Factory<mvvm::TextProvider>([](ServiceProvider&) { return CreateTextService(); });
    // The order of these calls sets the order of the returned list. Dependencies do not dictate
    // it, as nothing is resolved here.
    RegisterData(r);
    RegisterNetwork(r);
    RegisterPlaylistWork(r);
    RegisterSupport(r);
    RegisterTransfers(r);
    RegisterJobServices(r);
    RegisterGuides(r);
    RegisterAppInfo(r);
    RegisterOutside(r);
    RegisterBackgroundJobs(r);
    return r.registered_;
}

} // namespace tavlo::app
