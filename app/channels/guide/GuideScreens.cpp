/*
 * Connects the programme guide to the application: one part registers its screen, the other its
 * services. The screen registration stores a set of services and builds a view controller from a
 * copy of it whenever a guide view model is presented. GuideScreenServicesFrom collects such a set
 * from the provider, and RegisterGuideServices adds the factories for the view model and its
 * action presenter. The factories resolve what they need only when they run, so those services may
 * be registered after this call.
 */
#include "app/channels/guide/GuideScreens.h"

#include "app/channels/programmes/ProgrammeActionsService.h"
#include "core/app/texts/TextService.h"
#include "platform/base/Logger.h"
#include "platform/device/DeviceFolders.h"
#include "platform/di/ServiceCollection.h"
#include "platform/di/ServiceProvider.h"
#include "platform/mvvm/NavigationService.h"
#include "platform/ui/images/ImageLoader.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

namespace tavlo::channels {
namespace {

constexpr const char* kCalendarFileName = "calendar.ics";

} // namespace

void RegisterGuideScreens(ui::ViewControllerRegistry& registry, GuideScreenServices services)
{
    registry.registerView<viewmodels::EPGGridViewModel>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel)
            -> std::shared_ptr<ui::ViewController> {
            // A view model of another type gives no screen.
            auto guide = std::dynamic_pointer_cast<viewmodels::EPGGridViewModel>(viewModel);
            if (!guide)
                return nullptr;
            // The captured set is const here, so each screen fills and gives away its own copy. An
            // event store created below therefore belongs to that screen and isn't shared with the
            // next one.
            auto screenServices = services;
            // The calendar file is opened when a guide is first shown, not at registration.
            if (!screenServices.Events)
                screenServices.Events = std::make_shared<device::EventStore>(
                    device::DeviceFolders::PersonalFolder() / kCalendarFileName);
            return std::make_shared<EPGGridViewController>(std::move(guide),
                                                           std::move(screenServices));
        },
        ui::PresentationAttribute{});
}

void RegisterGuideScreens(ui::ViewControllerRegistry& registry)
{
    GuideScreenServices services;
    services.Clock = base::DefaultClock();
    services.Texts = app::CreateTextService();
    RegisterGuideScreens(registry, std::move(services));
}

GuideScreenServices GuideScreenServicesFrom(di::ServiceProvider& provider)
{
    // Clock and texts get a fallback and are set either way; dialogs, images and events may stay
    // null.
    GuideScreenServices services(provider.TryResolve<base::IClock>());
    if (!services.Clock)
        services.Clock = base::DefaultClock();
    services.Texts = provider.TryResolve<mvvm::TextProvider>();
    if (!services.Texts)
        services.Texts = app::CreateTextService();
    services.Dialogs = provider.TryResolve<mvvm::IDialogService>();
    services.Images = provider.TryResolve<ui::ImageLoader>();
    services.Events = provider.TryResolve<device::EventStore>();
    return services;
}

void RegisterGuideServices(di::ServiceCollection& services)
{
    using namespace viewmodels;
    // The guide's view model over the stored guide; a shell may bring its own.
    if (!services.Contains<EPGGridViewModel>())
        services.AddFactory<EPGGridViewModel>(di::Lifetime::Transient, [](di::ServiceProvider& p) {
            return std::make_shared<EPGGridViewModel>(
                p.Resolve<base::ILoggerFactory>(), p.Resolve<mvvm::NavigationService>(),
                p.Resolve<IRecordingFolderProvider>(), p.Resolve<IFileSuffixProvider>(),
                p.Resolve<IRecordingScheduler>(), p.Resolve<app::IDownloadSaver>(),
                p.Resolve<app::IDownloadReader>(), p.Resolve<IGuideChannelSource>(),
                p.Resolve<IGuideReader>(), p.Resolve<IProgrammeStore>(), p.Resolve<IGuideFetcher>(),
                p.Resolve<IRefreshStateReader>(), p.Resolve<IRefreshStateWriter>(),
                p.Resolve<mvvm::IDialogService>(), p.Resolve<IOpenService>(),
                p.Resolve<IProgrammeActionPresenter>(), p, p.Resolve<base::IClock>(),
                p.TryResolve<app::DownloadStatusUpdater>());
        });
    // Added without a Contains check, unlike the view model. As a lazy singleton, one presenter is
    // built at the first resolve and then serves all guides.
    services.AddFactory<viewmodels::IProgrammeActionPresenter>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& provider) {
            return std::make_shared<ProgrammeActionsService>(
                provider.Resolve<viewmodels::IDownloadLookup>(),
                provider.Resolve<mvvm::IDialogService>(), provider.Resolve<mvvm::TextProvider>(),
                provider.TryResolve<app::IDeviceKindService>());
        });
}

} // namespace tavlo::channels
