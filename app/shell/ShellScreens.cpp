#include "app/shell/ShellScreens.h"

#include "app/shell/root/PlaylistOverviewViewController.h"
#include "app/shell/startup/AppServices.h"
#include "app/shell/startup/LandingViewController.h"
#include "core/viewmodels/screens/AppStartViewModel.h"

namespace tavlo::shell {

void RegisterShellScreens(ui::ViewControllerRegistry& registry)
{
    ui::PresentationAttribute root;
    root.kind = ui::PresentationKind::Root;
    registry.registerView<viewmodels::AppStartViewModel>(
        [](const std::shared_ptr<mvvm::ViewModel>&) {
            return std::make_shared<LandingViewController>(
                AppServices::TryResolve<PaletteService>());
        },
        root);
    auto rootInStack = root;
    rootInStack.wrapping = ui::NavigationWrapping::InNavigationController;
    registry.registerView<PlaylistOverviewViewModel>(
        [](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            return std::make_shared<PlaylistOverviewViewController>(
                std::static_pointer_cast<PlaylistOverviewViewModel>(viewModel),
                AppServices::TryResolve<PaletteService>());
        },
        rootInStack);
}

void AddShellViewModels(di::ServiceCollection& services)
{
    services.AddTransient<PlaylistOverviewViewModel, PlaylistOverviewViewModel,
                          base::ILoggerFactory, mvvm::NavigationService, app::PlaylistRepository>();
}

} // namespace tavlo::shell
