#include "core/viewmodels/content/ContentScreenRegistration.h"

#include "core/viewmodels/content/FilmDetailRegistration.h"

#include "core/app/jobs/DownloadServices.h"
#include "core/data/LocalStore3.h"
#include "core/data/LocalStore5.h"
#include "core/viewmodels/content/DeskTicketSender.h"
#include "core/viewmodels/content/KindContentListViewModel.h"
#include "core/viewmodels/content/PlaylistReloadSettingsViewModel.h"
#include "core/viewmodels/content/SettingsServiceDeskViewModel.h"
#include "core/viewmodels/content/StatusInfoViewModel.h"
#include "core/viewmodels/stores/DownloadLookup.h"
#include "core/viewmodels/stores/RecordService.h"
#include "platform/mvvm/NavigationService.h"

namespace tavlo::viewmodels {

namespace {

using di::Lifetime;
using di::ServiceProvider;
using ChannelDataService = ContentListViewModel::ChannelDataService;

template <typename TList> void AddContentList(di::ServiceCollection& services)
{
    services.AddFactory<TList>(Lifetime::Transient, [](ServiceProvider& p) {
        auto channels = p.Resolve<ChannelDataService>();
        auto records = std::make_shared<DataRecordService<ChannelDataService>>(channels);
        ContentListViewModel::ContentServices content{
            p.Resolve<ContentQuery>(), channels, p.Resolve<app::IStatusSource>(),
            p.Resolve<IMembershipService>(), p.Resolve<IDownloadLookup>()};
        return std::make_shared<TList>(
            p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
            p.Resolve<IRecordingFolderProvider>(), p.Resolve<IFileSuffixProvider>(),
            p.Resolve<IRecordingScheduler>(), p.Resolve<app::IDownloadSaver>(),
            p.Resolve<app::IDownloadReader>(), records, p.Resolve<IOpenService>(), records,
            p.Resolve<mvvm::IDialogService>(), p.Resolve<app::TextService>(),
            p.Resolve<IGateService>(), p.Resolve<IActionService>(), std::move(content), p);
    });
}

void AddServices(di::ServiceCollection& services)
{
    services.AddLazySingleton<ContentQuery, ContentQuery, data::EntryStore>();
    if (!services.Contains<ChannelDataService>()) {
        services.AddFactory<ChannelDataService>(Lifetime::LazySingleton, [](ServiceProvider& p) {
            return std::make_shared<data::DataService<data::ChannelEntity, models::ChannelModel>>(
                p.Resolve<data::DatabaseProvider>(), p.Resolve<data::DatabaseOptions>(),
                p.Resolve<data::Mapper>(), p.Resolve<base::ILoggerFactory>(),
                p.Resolve<base::Messenger>());
        });
    }
    if (!services.Contains<ISupportTicketSender>())
        services
            .AddLazySingleton<ISupportTicketSender, DeskTicketSender, net::SupportTicketService>();
    if (!services.Contains<IDownloadLookup>())
        services.AddLazySingleton<IDownloadLookup, DownloadLookup, data::DownloadStore>();
}

} // namespace

void ContentScreenRegistration::AddContentScreens(di::ServiceCollection& services)
{
    AddServices(services);
    AddContentList<KindZeroContentListViewModel>(services);
    AddContentList<KindOneContentListViewModel>(services);
    AddContentList<KindTwoContentListViewModel>(services);
    FilmDetailRegistration::AddFilmDetailScreens(services);
    services.AddTransient<PlaylistReloadSettingsViewModel, PlaylistReloadSettingsViewModel,
                          base::ILoggerFactory, mvvm::NavigationService, app::PlaylistRepository>();
    services.AddTransient<SettingsServiceDeskViewModel, SettingsServiceDeskViewModel,
                          base::ILoggerFactory, mvvm::NavigationService, ISupportTicketSender,
                          app::TextService, mvvm::IDialogService, ISupportContextSource,
                          IAppInfoService>();
    services.AddTransient<StatusInfoViewModel, StatusInfoViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::IStatusSource, app::TextService>();
}

} // namespace tavlo::viewmodels
