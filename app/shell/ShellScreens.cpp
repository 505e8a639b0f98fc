/*
 * Connects the shell's view models to their screens and tells the service collection how to build
 * those the shell owns. RegisterShellScreens stores, for each view model type, a factory for its
 * controller and the placement that says where it is shown. AddShellViewModels names the services
 * each of its view models is built from. The two meet in the type: a screen is found under the
 * type of the view model handed to its factory, so both sides have to name the same one.
 * MakeSidebarRoot is called from the menu's factory.
 */
#include "app/shell/ShellScreens.h"

#include "app/shell/landing/LandingViewController.h"
#include "app/shell/landing/WhatsNewViewController.h"
#include "app/shell/onboarding/FirstRunOnBoardingViewController.h"
#include "app/shell/root/AppScreens.h"
#include "app/shell/root/PlaylistOverviewViewController.h"
#include "app/shell/startup/AppServices.h"
#include "core/viewmodels/content/ContentScreenRegistration.h"
#include "core/viewmodels/content/EmptySettingsViewModel.h"
#include "core/viewmodels/content/NumberSettingsViewModel.h"
#include "core/viewmodels/content/PlaylistOpener.h"
#include "core/viewmodels/content/SettingsSocialViewModel.h"
#include "core/viewmodels/content/SwitchSettingsViewModel.h"

namespace tavlo::shell {

// Builds no screen itself; each call only stores a factory that runs when its screen is wanted.
// Factories made by the header's templates keep `services` as a plain pointer, so a provider
// passed here has to outlive them.
void RegisterShellScreens(ui::ViewControllerRegistry& registry, di::ServiceProvider* services)
{
    registry.registerView<viewmodels::AppStartViewModel>(
        ScreenFactory<viewmodels::AppStartViewModel, LandingViewController>(services),
        PlacedAs(ui::PresentationKind::Root));
    // The two modal placements are separate objects because their styles differ: FullScreen for
    // what's new, OverFullScreen for the onboarding.
    auto fullScreen = PlacedAs(ui::PresentationKind::Modal);
    fullScreen.modalStyle = ui::ModalPresentationStyle::FullScreen;
    registry.registerView<viewmodels::WhatsNewViewModel>(
        ScreenFactory<viewmodels::WhatsNewViewModel, WhatsNewViewController>(services), fullScreen);
    auto overScreen = PlacedAs(ui::PresentationKind::Modal);
    overScreen.modalStyle = ui::ModalPresentationStyle::OverFullScreen;
    // Written out instead of using ScreenFactory, because this controller takes the view model
    // alone and no ScreenServices.
    registry.registerView<viewmodels::OnBoardingViewModel>(
        [](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            // The cast is not checked at run time; it relies on the factory being called with the
            // type it was registered for.
            return std::make_shared<FirstRunOnBoardingViewController>(
                std::static_pointer_cast<viewmodels::OnBoardingViewModel>(viewModel));
        },
        overScreen);
    registry.registerView<PlaylistOverviewViewModel>(
        [](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            // The palette comes from AppServices and not from `services`, and is looked up each
            // time the screen is built, not at registration.
            return std::make_shared<PlaylistOverviewViewController>(
                std::static_pointer_cast<PlaylistOverviewViewModel>(viewModel),
                AppServices::TryResolve<PaletteService>());
        },
        PlacedAs(ui::PresentationKind::Push));
    using namespace viewmodels;
    // The view model type is the registration key, the target of the cast in ScreenFactory and the
    // controller's template argument, so changing a page's view model means changing it in both
    // places here.
    RegisterPushedScreen<SwitchSettingsViewModel,
                         SettingsDownloadViewController<SwitchSettingsViewModel>>(registry,
                                                                                  services);
    RegisterPushedScreen<NumberSettingsViewModel,
                         SettingsRecentViewController<NumberSettingsViewModel>>(registry, services);
    RegisterPushedScreen<SettingsSocialViewModel,
                         SettingsSocialViewController<SettingsSocialViewModel>>(registry, services);
    RegisterPushedScreen<EmptySettingsViewModel,
                         SettingsStreamingViewController<EmptySettingsViewModel>>(registry,
                                                                                  services);
    // This factory ends in MakeSidebarRoot, so each build makes a new sidebar around a new menu.
    RegisterMenuScreen<AppMenuViewModel>(registry, services);
    // The order of the arguments picks the screen: the first gets the live list, the second the
    // film list and the third the series list.
    RegisterSectionScreens<KindZeroViewModelF, KindOneViewModelF, KindTwoViewModelF>(registry,
                                                                                     services);
    RegisterSectionsTabs<AppLiveSectionsViewModel>(registry, services);
    RegisterSectionsTabs<AppFilmSectionsViewModel>(registry, services);
    RegisterSectionsTabs<AppSeriesSectionsViewModel>(registry, services);
    RegisterSettingsScreen<AppSettingsPages>(registry, services);
}

// In each registration the first type is the one asked for, the second the one built, and the rest
// are the services it is built from, so a changed constructor has to be followed here. The
// playlist opener is the one explicit singleton; it is shared by whatever resolves it.
void AddShellViewModels(di::ServiceCollection& services)
{
    services
        .AddTransient<PlaylistOverviewViewModel, PlaylistOverviewViewModel, base::ILoggerFactory,
                      mvvm::NavigationService, app::PlaylistRepository, viewmodels::IOpenService>();
    // A playlist chosen on its tile opens the application's playlist screen.
    services.AddLazySingleton<viewmodels::IPlaylistOpener,
                              viewmodels::NavigatingPlaylistOpener<AppPlaylistScreen>,
                              mvvm::NavigationService>();
    services.AddTransient<AppMenuViewModel, AppMenuViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::TextService, viewmodels::IDownloadSettings,
                          app::IStatusSource, viewmodels::IGateService,
                          viewmodels::IMemberListSource, mvvm::IDialogService>();
    // Takes the same AppSettingsPages as RegisterSettingsScreen above; that screen is registered
    // for SettingsRootViewModel of exactly this type, so the two must change together.
    viewmodels::ContentScreenRegistration::AddSettingsRoot<AppSettingsPages>(services);
    services.AddTransient<AppLiveSectionsViewModel, AppLiveSectionsViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::TextService>();
    services.AddTransient<AppFilmSectionsViewModel, AppFilmSectionsViewModel, base::ILoggerFactory,
                          mvvm::NavigationService, app::TextService>();
    services.AddTransient<AppSeriesSectionsViewModel, AppSeriesSectionsViewModel,
                          base::ILoggerFactory, mvvm::NavigationService, app::TextService>();
}

std::shared_ptr<SidebarViewController> MakeSidebarRoot(std::shared_ptr<ui::ViewController> menu)
{
    auto sidebar = std::make_shared<SidebarViewController>();
    // The reference is moved in, leaving the sidebar to keep the menu alive.
    sidebar->SetMenuViewController(std::move(menu));
    return sidebar;
}

} // namespace tavlo::shell
