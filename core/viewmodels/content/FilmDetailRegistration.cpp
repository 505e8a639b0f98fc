#include "core/viewmodels/content/FilmDetailRegistration.h"

#include "core/viewmodels/content/ContentListViewModel.h"
#include "core/viewmodels/content/FilmTransfers.h"
#include "core/viewmodels/content/VodChannelDetailPosterViewModel.h"
#include "core/viewmodels/content/VodChannelDetailViewModel.h"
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
    services.AddFactory<VodChannelDetailViewModel>(Lifetime::Transient, [](ServiceProvider& p) {
        VodChannelDetailViewModel::Services film;
        film.Channels = std::make_shared<ChannelModelStore>(
            p.Resolve<ContentListViewModel::ChannelDataService>());
        film.Downloads = p.Resolve<IDownloadLookup>();
        film.DownloadSaver = p.Resolve<app::IDownloadSaver>();
        film.Transfers = p.Resolve<IFilmTransfers>();
        film.Suffixes = p.Resolve<IFileSuffixProvider>();
        film.Opener = p.Resolve<IOpenService>();
        film.Details = p.TryResolve<IFilmDetailSource>();
        film.StatusUpdater = p.TryResolve<app::DownloadStatusUpdater>();
        film.ProgressSink = p.TryResolve<IDownloadProgressSink>();
        return std::make_shared<VodChannelDetailViewModel>(p.Resolve<base::ILoggerFactory>(),
                                                           p.Resolve<mvvm::NavigationService>(),
                                                           std::move(film));
    });
    services.AddTransient<VodChannelDetailPosterViewModel, VodChannelDetailPosterViewModel,
                          base::ILoggerFactory, mvvm::NavigationService>();
}

} // namespace tavlo::viewmodels
