#include "app/channels/guide/GuideScreens.h"

#include "app/channels/programmes/ProgrammeActionsService.h"
#include "core/app/texts/TextService.h"
#include "platform/device/DeviceFolders.h"
#include "platform/di/ServiceCollection.h"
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
            auto guide = std::dynamic_pointer_cast<viewmodels::EPGGridViewModel>(viewModel);
            if (!guide)
                return nullptr;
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

void RegisterGuideServices(di::ServiceCollection& services)
{
    services.AddFactory<viewmodels::IProgrammeActionPresenter>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& provider) {
            return std::make_shared<ProgrammeActionsService>(
                provider.Resolve<viewmodels::IDownloadLookup>(),
                provider.Resolve<mvvm::IDialogService>(), provider.Resolve<mvvm::TextProvider>(),
                provider.TryResolve<app::IDeviceKindService>());
        });
}

} // namespace tavlo::channels
