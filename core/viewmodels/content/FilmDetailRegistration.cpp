/*
 * Tells the container how to build the film detail and poster view models and the services they
 * use. Three shared services come first, each added only when the container has no registration
 * for its interface yet, so one registered before this call is kept. The two view models are added
 * without such a check. The factories given here run only when something is resolved, and take
 * their own dependencies from the provider at that moment.
 */
#include "core/viewmodels/content/FilmDetailRegistration.h"

#include "core/data/LocalStore11.h"
#include "core/data/LocalStore7.h"
#include "core/viewmodels/content/ContentListViewModel.h"
#include "core/viewmodels/content/ContentQuery.h"
#include "core/viewmodels/content/ContentRows.h"
#include "core/viewmodels/content/FilmTransfers.h"
#include "core/viewmodels/content/VodChannelDetailPosterViewModel.h"
#include "core/viewmodels/content/VodChannelDetailViewModel.h"
#include "core/viewmodels/services/ConfiguredServiceClient.h"
#include "core/viewmodels/services/StoredFilmDetails.h"
#include "core/viewmodels/services/StoredRelatedFilms.h"
#include "core/viewmodels/stores/ChannelModelStore.h"
#include "net/BackgroundDownloadManager.h"
#include "net/FileDownloader.h"
#include "platform/mvvm/NavigationService.h"

namespace tavlo::viewmodels {

void FilmDetailRegistration::AddFilmDetailScreens(di::ServiceCollection& services)
{
    using di::Lifetime;
    using di::ServiceProvider;
    if (!services.Contains<IFilmTransfers>())
        services.AddLazySingleton<IFilmTransfers, FilmTransfers, net::IBackgroundDownloadManager,
                                  net::DownloadFolderSource>();
    // The details stored on this computer, and the REST service's where one is configured.
    if (!services.Contains<IFilmDetailSource>())
        services.AddFactory<IFilmDetailSource>(Lifetime::LazySingleton, [](ServiceProvider& p) {
            // One database provider and one mapper are resolved here and handed to both stores
            // below, so the two work through the same objects.
            auto provider = p.Resolve<data::DatabaseProvider>();
            auto mapper = p.Resolve<data::Mapper>();
            auto loggers = p.Resolve<base::ILoggerFactory>();
            return std::make_shared<StoredFilmDetails>(
                std::make_shared<data::LocalStore7>(provider, mapper),
                std::make_shared<data::DataService<data::StoredRecordC, models::ServiceRecordC>>(
                    provider, p.Resolve<data::DatabaseOptions>(), mapper, loggers,
                    p.Resolve<base::Messenger>(), "FilmDetails"),
                ConfiguredServiceClient::Create(p), loggers);
        });
    if (!services.Contains<IRelatedFilmSource>())
        services.AddLazySingleton<IRelatedFilmSource, StoredRelatedFilms, data::OwnerRecordStore,
                                  ContentQuery>();
    // Being transient, each resolve runs this factory again and fills a fresh Services value, so
    // no two detail screens share a view model.
    services.AddFactory<VodChannelDetailViewModel>(Lifetime::Transient, [](ServiceProvider& p) {
        VodChannelDetailViewModel::Services film;
        // The channel store is a new wrapper for each view model; the data service beneath it
        // comes from the container.
        film.Channels = std::make_shared<ChannelModelStore>(
            p.Resolve<ContentListViewModel::ChannelDataService>());
        film.Downloads = p.Resolve<IDownloadLookup>();
        film.DownloadSaver = p.Resolve<app::IDownloadSaver>();
        film.Transfers = p.Resolve<IFilmTransfers>();
        film.Suffixes = p.Resolve<IFileSuffixProvider>();
        film.Opener = p.Resolve<IOpenService>();
        // Unlike the lookups above, these four use TryResolve and may come back null. Details and
        // Related have a registration by now, but nothing here registers the status updater or the
        // progress sink, so the view model has to work without them.
        film.Details = p.TryResolve<IFilmDetailSource>();
        film.StatusUpdater = p.TryResolve<app::DownloadStatusUpdater>();
        film.ProgressSink = p.TryResolve<IDownloadProgressSink>();
        film.Related = p.TryResolve<IRelatedFilmSource>();
        // The container outlives every screen.
        film.MakeRow = [&p](models::ChannelModel model) {
            return ContentRows::RowFor(p, std::move(model));
        };
        // The whole Services value is moved away here, so every field must be set before this
        // point.
        return std::make_shared<VodChannelDetailViewModel>(p.Resolve<base::ILoggerFactory>(),
                                                           p.Resolve<mvvm::NavigationService>(),
                                                           std::move(film));
    });
    services.AddTransient<VodChannelDetailPosterViewModel, VodChannelDetailPosterViewModel,
                          base::ILoggerFactory, mvvm::NavigationService>();
}

} // namespace tavlo::viewmodels
