/*
 * Registers the view models of the content, playlist, search and settings screens with the
 * container, together with the services they are built from. AddContentScreens is the entry point:
 * it adds the services first, then the screens family by family through small templates that
 * differ in what they pass to the constructor. Factories and lazy singletons run when something is
 * resolved, so a registration may name a service that is added later. The Contains checks are
 * different: they look at the collection during the call, so a replacement service has to be
 * registered before it.
 */
#include "core/viewmodels/content/ContentScreenRegistration.h"

#include "core/viewmodels/content/ContentHostViewModels.h"
#include "core/viewmodels/content/FilmDetailRegistration.h"

#include "core/app/jobs/DownloadServices.h"
#include "core/app/playlists/ContentRefresher.h"
#include "core/app/services/SettingsRecordsStore.h"
#include "core/app/services/StoredDeskSettings.h"
#include "core/data/DataServiceCoordinator.h"
#include "core/data/DownloadDataService.h"
#include "core/data/LocalStore10.h"
#include "core/data/LocalStore11.h"
#include "core/data/LocalStore3.h"
#include "core/data/LocalStore5.h"
#include "core/data/LocalStore8.h"
#include "core/viewmodels/content/ContentListFactory.h"
#include "core/viewmodels/content/ContentViewModelC.h"
#include "core/viewmodels/content/DeskTicketSender.h"
#include "core/viewmodels/content/DownloadsViewModelE.h"
#include "core/viewmodels/content/EmptySettingsViewModel.h"
#include "core/viewmodels/content/KindContentListViewModel.h"
#include "core/viewmodels/content/KindOneDownloadsViewModelE.h"
#include "core/viewmodels/content/MarkedContentViewModel.h"
#include "core/viewmodels/content/NumberSettingsViewModel.h"
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"
#include "core/viewmodels/content/PlaylistsViewModel.h"
#include "core/viewmodels/content/RecentContentViewModel.h"
#include "core/viewmodels/content/SettingsServiceDeskViewModel.h"
#include "core/viewmodels/content/SettingsSocialViewModel.h"
#include "core/viewmodels/content/StatusInfoViewModel.h"
#include "core/viewmodels/content/SwitchSettingsViewModel.h"
#include "core/viewmodels/lists/EntryServices.h"
#include "core/viewmodels/search/SearchResultsViewModel.h"
#include "core/viewmodels/search/SearchViewModel.h"
#include "core/viewmodels/sections/ChannelListViewModels.h"
#include "core/viewmodels/sections/SectionScreenRegistration.h"
#include "core/viewmodels/services/ConfiguredServiceClient.h"
#include "core/viewmodels/services/ConfirmingGate.h"
#include "core/viewmodels/services/InstallationNumber.h"
#include "core/viewmodels/services/LockedItems.h"
#include "core/viewmodels/services/OpenRequestPublisher.h"
#include "core/viewmodels/services/PlaylistReadiness.h"
#include "core/viewmodels/services/ServicePlaylistCodes.h"
#include "core/viewmodels/services/StoredDownloadSwitch.h"
#include "core/viewmodels/services/StoredItemPictures.h"
#include "core/viewmodels/stores/ChannelModelStore.h"
#include "core/viewmodels/stores/DownloadLookup.h"
#include "core/viewmodels/stores/PlaylistTileStore.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/device/DeviceInformation.h"
#include "platform/mvvm/NavigationService.h"

namespace tavlo::viewmodels {

namespace {

using di::Lifetime;
using di::ServiceProvider;
using ChannelDataService = ContentListViewModel::ChannelDataService;

// Registers a list built on ContentListViewModel. It is transient, so each resolve gives a screen
// its own list with its own filter and rows, while the services behind it come from the container.
template <typename TList> void AddContentList(di::ServiceCollection& services)
{
    services.AddFactory<TList>(Lifetime::Transient, [](ServiceProvider& p) {
        // Filled by position, so the order has to stay that of the fields in ContentServices:
        // query, channels, readiness, membership, downloads.
        ContentListViewModel::ContentServices content{
            p.Resolve<ContentQuery>(), p.Resolve<ChannelDataService>(),
            p.Resolve<app::IStatusSource>(), p.Resolve<IMembershipService>(),
            p.Resolve<IDownloadLookup>()};
        return MakeContentList<TList>(p, std::move(content), p);
    });
}

// Family C: the lists a refresh message fills.
template <typename TList> void AddMessageList(di::ServiceCollection& services)
{
    services.AddFactory<TList>(Lifetime::Transient, [](ServiceProvider& p) {
        auto channels = p.Resolve<ChannelDataService>();
        // One adapter over the channel service is passed twice below, on either side of the open
        // service, so both constructor parameters work on the same object and on the same channel
        // service that the list also gets directly.
        auto records = std::make_shared<DataRecordService<ChannelDataService>>(channels);
        ContentViewModelC::Services lists{
            p.Resolve<data::EntryStore>(),     channels,
            p.Resolve<app::IStatusSource>(),   p.Resolve<IMembershipService>(),
            p.Resolve<IMemberListSource>(),    p.Resolve<IDownloadLookup>(),
            p.Resolve<app::ContentRefresher>()};
        return std::make_shared<TList>(
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            p.Resolve<IRecordingFolderProvider>(), p.Resolve<IFileSuffixProvider>(),
            p.Resolve<IRecordingScheduler>(), p.Resolve<app::IDownloadSaver>(),
            p.Resolve<app::IDownloadReader>(), records, p.Resolve<IOpenService>(), records,
            p.Resolve<mvvm::IDialogService>(), p.Resolve<app::TextService>(),
            p.Resolve<base::Messenger>(), p.Resolve<IGateService>(), p.Resolve<IActionService>(),
            std::move(lists), p);
    });
}

// Registers a list of marked entries. Its entries come from a MarkedEntrySource made for this list
// alone over the container's ContentQuery, and its records go through the channel service.
template <typename TList> void AddMarkedList(di::ServiceCollection& services)
{
    services.AddFactory<TList>(Lifetime::Transient, [](ServiceProvider& p) {
        // Resolved once and used twice, so the list's own services and its record adapter share
        // one channel service.
        auto channels = p.Resolve<ChannelDataService>();
        MarkedContentViewModel::Services content{p.Resolve<IOpenService>(), channels,
                                                 p.Resolve<app::TextService>(),
                                                 p.Resolve<mvvm::IDialogService>()};
        return std::make_shared<TList>(
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            std::make_shared<MarkedEntrySource>(p.Resolve<ContentQuery>()),
            std::make_shared<DataRecordService<ChannelDataService>>(channels), std::move(content),
            p);
    });
}

// Registers a list of recent entries. Its record adapter wraps the DataServiceCoordinator, where
// the content and marked lists wrap the channel service.
template <typename TList> void AddRecentList(di::ServiceCollection& services)
{
    services.AddFactory<TList>(Lifetime::Transient, [](ServiceProvider& p) {
        // One StoredEntries object fills two neighbouring constructor parameters below; resolving
        // it once makes sure that both are the same object.
        auto entries = p.Resolve<StoredEntries>();
        return std::make_shared<TList>(
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            std::make_shared<DataRecordService<data::DataServiceCoordinator>>(
                p.Resolve<data::DataServiceCoordinator>()),
            entries, entries, p.Resolve<mvvm::IDialogService>(), p.Resolve<app::TextService>(),
            p.Resolve<IOpenService>(), p);
    });
}

// Registers one search result list. After the type asked for and the type built come the
// constructor's services, in the constructor's order; the result lists take the same ones, so they
// can share this template.
template <typename TResults> void AddSearchResults(di::ServiceCollection& services)
{
    services.AddTransient<TResults, TResults, base::ILoggerFactory, mvvm::NavigationService,
                          EntrySearch, base::Messenger, IOpenService>();
}

// The services both download lists have in common, gathered here so that the two factories below
// cannot drift apart. Filled by position, so the order has to match the fields of
// DownloadListServices.
DownloadListServices ListServicesOf(ServiceProvider& p)
{
    return DownloadListServices{p.Resolve<app::IDownloadListSource>(),
                                p.Resolve<data::EntryStore>(), p.Resolve<IOpenService>(),
                                p.Resolve<app::TextService>(), p.Resolve<mvvm::IDialogService>()};
}

// Registers the two download lists. Both wrap the DownloadDataService in a record adapter of their
// own and take the same transfer manager and recording scheduler; they differ in the extra
// services handed over.
void AddDownloadLists(di::ServiceCollection& services)
{
    services.AddFactory<DownloadsViewModelE>(Lifetime::Transient, [](ServiceProvider& p) {
        // This list nests the common services in a larger set, adding the picture addresses and
        // the transfer registry.
        DownloadsViewModelE::Services lists{ListServicesOf(p), p.Resolve<IPictureAddressSource>(),
                                            p.Resolve<ITransferRegistry>()};
        return std::make_shared<DownloadsViewModelE>(
            std::make_shared<DataRecordService<data::DownloadDataService>>(
                p.Resolve<data::DownloadDataService>()),
            p.Resolve<ITransferManager>(), p.Resolve<IRecordingScheduler>(),
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            std::move(lists));
    });
    // Takes the common services alone, but also the container itself as its last argument, which
    // the list above does not get.
    services.AddFactory<KindOneDownloadsViewModelE>(Lifetime::Transient, [](ServiceProvider& p) {
        auto lists = ListServicesOf(p);
        return std::make_shared<KindOneDownloadsViewModelE>(
            std::make_shared<DataRecordService<data::DownloadDataService>>(
                p.Resolve<data::DownloadDataService>()),
            p.Resolve<ITransferManager>(), p.Resolve<IRecordingScheduler>(),
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            std::move(lists), p);
    });
}

// The application's own services behind the lists' interfaces; a shell that brings its own
// (registered first) keeps them.
void AddItemServices(di::ServiceCollection& services)
{
    // The same check guards the other defaults here: it sees what has been registered so far, so a
    // shell that wants its own open service must add it before this call.
    if (!services.Contains<IOpenService>())
        services.AddLazySingleton<IOpenService, OpenRequestPublisher, base::Messenger,
                                  base::ILoggerFactory>();
    // One LockedItems object stands behind three interfaces. If it is already registered the whole
    // block is skipped, forwards included, so whoever registered it has to supply the three
    // interfaces too.
    if (!services.Contains<LockedItems>()) {
        services.AddLazySingleton<LockedItems, LockedItems, base::Preferences>();
        // Each interface is checked on its own: a shell that brings only its own membership
        // service still gets the action service and the member list from LockedItems.
        if (!services.Contains<IMembershipService>())
            services.Forward<IMembershipService, LockedItems>();
        if (!services.Contains<IActionService>())
            services.Forward<IActionService, LockedItems>();
        if (!services.Contains<IMemberListSource>())
            services.Forward<IMemberListSource, LockedItems>();
    }
    if (!services.Contains<IGateService>())
        services.AddLazySingleton<IGateService, ConfirmingGate, mvvm::IDialogService,
                                  app::TextService>();
    // Same arrangement as LockedItems: one object for picture lookup, linked records and picture
    // addresses, each replaceable alone, and all three forwards skipped when StoredItemPictures is
    // already registered.
    if (!services.Contains<StoredItemPictures>()) {
        services.AddLazySingleton<StoredItemPictures, StoredItemPictures, data::EntryStore,
                                  data::LinkStore, base::Preferences>();
        if (!services.Contains<IPictureLookup>())
            services.Forward<IPictureLookup, StoredItemPictures>();
        if (!services.Contains<ILinkedRecordSource>())
            services.Forward<ILinkedRecordSource, StoredItemPictures>();
        if (!services.Contains<IPictureAddressSource>())
            services.Forward<IPictureAddressSource, StoredItemPictures>();
    }
    if (!services.Contains<app::IStatusSource>())
        services.AddLazySingleton<app::IStatusSource, PlaylistReadiness, app::PlaylistRepository>();
    if (!services.Contains<IDownloadSettings>()) {
        // A factory is needed because the record writer has to be wrapped in a DataRecordService
        // before the switch can take it; a plain registration could only pass services as the
        // container holds them.
        services.AddFactory<IDownloadSettings>(Lifetime::LazySingleton, [](ServiceProvider& p) {
            using Writer = app::SettingsRecordsStore::RecordWriter;
            return std::make_shared<StoredDownloadSwitch>(
                p.Resolve<app::ISettingsRecords>(),
                std::make_shared<DataRecordService<Writer>>(p.Resolve<Writer>()),
                p.Resolve<base::ILoggerFactory>());
        });
    }
    if (!services.Contains<IChannelModelStore>())
        services.AddLazySingleton<IChannelModelStore, ChannelModelStore, ChannelDataService>();
    // Must stay transient: ContentRows::RowFor resolves one row per entry and then sets its model,
    // so a shared row would make a whole list show the last entry. Without this registration
    // TryResolve would yield no row and the entry would be left out.
    if (!services.Contains<ProgressItemViewModel>())
        services.AddTransient<ProgressItemViewModel, ProgressItemViewModel, IPictureLookup,
                              IChannelModelStore, ITransferRegistry, IDownloadLookup,
                              ILinkedRecordSource, base::ILoggerFactory>();
}

// Adds the services the screens are built from. Apart from ContentQuery, each is a default that
// gives way to one already registered.
void AddServices(di::ServiceCollection& services)
{
    AddItemServices(services);
    // One query object can serve the lists together, since it holds nothing but the store pointer.
    services.AddLazySingleton<ContentQuery, ContentQuery, data::EntryStore>();
    if (!services.Contains<ChannelDataService>()) {
        // A playlist's load rewrites the entries past this service; the lists that follow it
        // read again when it does.
        services.AddFactory<ChannelDataService>(Lifetime::LazySingleton, [](ServiceProvider& p) {
            // Built as the concrete DataService but registered under its base type, which is the
            // type the lists resolve.
            auto service =
                std::make_shared<data::DataService<data::ChannelEntity, models::ChannelModel>>(
                    p.Resolve<data::DatabaseProvider>(), p.Resolve<data::DatabaseOptions>(),
                    p.Resolve<data::Mapper>(), p.Resolve<base::ILoggerFactory>(),
                    p.Resolve<base::Messenger>());
            // Done inside the factory, before the service is handed out, so the first list to
            // resolve it already gets one that follows the messages. As a singleton's factory runs
            // once, it is also started once.
            service->FollowMessages();
            return service;
        });
    }
    if (!services.Contains<ISupportTicketSender>())
        services
            .AddLazySingleton<ISupportTicketSender, DeskTicketSender, net::SupportTicketService>();
    if (!services.Contains<ISupportContextSource>())
        services.AddLazySingleton<ISupportContextSource, InstallationNumber,
                                  device::DeviceInformation>();
    // The recent lists take this single object for two of their parameters.
    if (!services.Contains<StoredEntries>())
        services
            .AddLazySingleton<StoredEntries, StoredEntries, data::LinkStore, data::EntryStore>();
    // Used by the rows as well as by the content and message lists, so a row and the list around
    // it ask the same lookup about downloads.
    if (!services.Contains<IDownloadLookup>())
        services.AddLazySingleton<IDownloadLookup, DownloadLookup, data::DownloadStore>();
}

// The playlist tiles and the search over the stored playlists. A playlist chosen on its tile
// opens through the IPlaylistOpener the screens layer registers.
void AddPlaylistScreens(di::ServiceCollection& services)
{
    if (!services.Contains<IPlaylistTileServices>())
        services.AddFactory<IPlaylistTileServices>(Lifetime::LazySingleton, [](ServiceProvider& p) {
            // The opener is the one optional service here: TryResolve leaves it null when none is
            // registered, whereas the others are required. Since this runs at the first resolve,
            // an opener registered after this function is still found.
            return std::make_shared<PlaylistTileStore>(PlaylistTileStore::Services{
                p.Resolve<app::PlaylistRepository>(), p.Resolve<app::AppCoordinator>(),
                p.Resolve<app::PlaylistFeedback>(), p.Resolve<app::LinkRepository>(),
                p.Resolve<IChannelModelStore>(), p.TryResolve<IPlaylistOpener>(),
                p.Resolve<base::ILoggerFactory>()});
        });
    // Playlist codes go to the system's REST service where one is configured.
    if (!services.Contains<ICodeService>())
        services.AddFactory<ICodeService>(di::Lifetime::LazySingleton, [](di::ServiceProvider& p) {
            // The client is created when the code service is first resolved, not during
            // registration, so it is set up from the finished container.
            return std::make_shared<ServicePlaylistCodes>(ConfiguredServiceClient::Create(p));
        });
    // Files on this computer are offered where the application registered their import.
    services.AddFactory<PlaylistsViewModel>(di::Lifetime::Transient, [](di::ServiceProvider& p) {
        // The view model is new for each resolve, while the tile services, by default a singleton,
        // are shared between those instances and with SearchViewModel.
        return std::make_shared<PlaylistsViewModel>(
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            p.Resolve<IPlaylistTileServices>(), p.Resolve<mvvm::IDialogService>(),
            p.Resolve<app::TextService>(), p.Resolve<app::ContentRefresher>(),
            p.Resolve<ICodeService>(), p.TryResolve<PlaylistFileImport>());
    });
    if (!services.Contains<data::OwnerRecordStore>())
        services.AddLazySingleton<data::OwnerRecordStore, data::OwnerRecordStore,
                                  data::DatabaseProvider, data::Mapper>();
    // One search object stands behind the live, film and series result lists registered below.
    services.AddLazySingleton<EntrySearch, EntrySearch, data::EntryStore, data::OwnerRecordStore,
                              data::PlaylistStore>();
    services.AddTransient<SearchViewModel, SearchViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, IPlaylistTileServices, base::Messenger>();
    AddSearchResults<LiveSearchViewModel>(services);
    AddSearchResults<FilmSearchViewModel>(services);
    AddSearchResults<SeriesSearchViewModel>(services);
}

// Registers the settings pages. Those whose constructor takes services straight from the container
// are listed by type; the number page needs a factory because one of its arguments is built on the
// spot.
void AddSettingsPages(di::ServiceCollection& services)
{
    services.AddTransient<SwitchSettingsViewModel, SwitchSettingsViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::ISettingsRecords, app::TextService>();
    services.AddFactory<NumberSettingsViewModel>(Lifetime::Transient, [](ServiceProvider& p) {
        using Writer = app::SettingsRecordsStore::RecordWriter;
        // Takes the settings records and, separately, the record writer in its adapter, the same
        // pair that StoredDownloadSwitch is given above.
        return std::make_shared<NumberSettingsViewModel>(
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            p.Resolve<app::ISettingsRecords>(),
            std::make_shared<DataRecordService<Writer>>(p.Resolve<Writer>()),
            p.Resolve<app::TextService>(), p.Resolve<mvvm::IDialogService>());
    });
    services.AddTransient<SettingsSocialViewModel, SettingsSocialViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::TextService>();
    services.AddTransient<EmptySettingsViewModel, EmptySettingsViewModel, base::ILoggerFactory,
                          mvvm::NavigationService>();
}

} // namespace

// Tells whether a service desk can be offered. The answer is false both when no desk settings are
// registered and when they are registered but not configured.
bool ContentScreenRegistration::HasServiceDesk(di::ServiceProvider& provider)
{
    auto desk = provider.TryResolve<app::StoredDeskSettings>();
    // The null test has to come first, as TryResolve gives null when the settings are not
    // registered.
    return desk && desk->IsConfigured();
}

// Call this after the shell has registered its own services, because the defaults are decided by
// what the collection holds at that moment. AddServices comes first so that the section and film
// detail registrations, which get the same collection, already find these defaults in it.
void ContentScreenRegistration::AddContentScreens(di::ServiceCollection& services)
{
    AddServices(services);
    AddContentList<KindZeroContentListViewModel>(services);
    AddContentList<KindOneContentListViewModel>(services);
    AddContentList<KindTwoContentListViewModel>(services);
    // A section's films and series: the content lists with the section's title and series.
    AddContentList<FilmListViewModel>(services);
    // Goes through the same template as the kind lists, so a section's series get the same set of
    // services.
    AddContentList<SeriesListViewModel>(services);
    SectionScreenRegistration::AddSectionScreens(services);
    FilmDetailRegistration::AddFilmDetailScreens(services);
    services.AddTransient<PlaylistReloadSettingsViewModel, PlaylistReloadSettingsViewModel,
                          base::ILoggerFactory, mvvm::NavigationService, app::PlaylistRepository>();
    // Registered whether or not a desk is configured; HasServiceDesk answers that question
    // separately, once there is a provider. The ticket sender and the context source get their
    // defaults in AddServices.
    services.AddTransient<SettingsServiceDeskViewModel, SettingsServiceDeskViewModel,
                          base::ILoggerFactory, mvvm::NavigationService, ISupportTicketSender,
                          app::TextService, mvvm::IDialogService, ISupportContextSource,
                          IAppInfoService>();
    // From here on the families come in threes, one type per kind: the message lists, then the
    // marked lists, then the recent lists. A new kind needs a line in each family.
    AddMessageList<KindZeroViewModelC>(services);
    AddMessageList<KindOneViewModelC>(services);
    AddMessageList<KindTwoViewModelC>(services);
    AddHost<NewEntriesHostViewModel>(services);
    AddMarkedList<KindZeroViewModelD>(services);
    AddMarkedList<KindOneViewModelD>(services);
    AddMarkedList<KindTwoViewModelD>(services);
    AddRecentList<KindZeroViewModelB>(services);
    AddRecentList<KindOneViewModelB>(services);
    AddRecentList<KindTwoViewModelB>(services);
    AddDownloadLists(services);
    AddSettingsPages(services);
    AddPlaylistScreens(services);
    // Takes the same status source that the content lists receive as their readiness, so the page
    // and a row's options sheet draw on one source.
    services.AddTransient<StatusInfoViewModel, StatusInfoViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::IStatusSource, app::TextService>();
}

} // namespace tavlo::viewmodels
