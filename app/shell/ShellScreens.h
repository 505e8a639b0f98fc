#pragma once

#include "app/shell/screens/ScreenServices.h"
#include "app/shell/sections/SectionListViewControllers.h"
#include "app/shell/sections/SectionsTabViewController.h"
#include "app/shell/settings/SettingsPageViewController.h"
#include "app/shell/settings/SettingsViewController.h"
#include "app/shell/sidebar/MenuViewController.h"
#include "app/shell/sidebar/SidebarViewController.h"
#include "core/viewmodels/content/SettingsRootViewModel.h"
#include "platform/di/ServiceCollection.h"
#include "platform/ui/presenters/ViewControllerRegistry.h"

#include <memory>

namespace tavlo::di {
class ServiceProvider;
}

namespace tavlo::shell {

// Where a screen goes, with every other presentation setting at its default.
inline ui::PresentationAttribute PlacedAs(ui::PresentationKind kind)
{
    ui::PresentationAttribute attribute;
    attribute.kind = kind;
    return attribute;
}

// Registers the shell's screens whose view models are fixed: the landing screen (the window's
// root while the application starts), the what's-new screen (full screen over it) and the four
// setting pages (pushed over the settings list). The
// screens look the text provider and the palette up in `services` when they build their views;
// without it they go untitled and keep the default colours.
void RegisterShellScreens(ui::ViewControllerRegistry& registry,
                          di::ServiceProvider* services = nullptr);

// The shell's own view models, as transients.
void AddShellViewModels(di::ServiceCollection& services);

// The application's root: the sidebar with `menu` as its menu. Its content is set by the
// presenter (SetContentViewController) as the menu's entries open their screens.
std::shared_ptr<SidebarViewController> MakeSidebarRoot(std::shared_ptr<ui::ViewController> menu);

// Builds TController(view model, services) for a view model of type TViewModel.
template <typename TViewModel, typename TController>
ui::ViewControllerRegistry::Factory ScreenFactory(di::ServiceProvider* services)
{
    return [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
        return std::static_pointer_cast<ui::ViewController>(std::make_shared<TController>(
            std::static_pointer_cast<TViewModel>(viewModel), ScreenServices(services)));
    };
}

// The side menu for the menu view model the application names: shown as the window's root,
// inside the sidebar (the controller registered is the sidebar; its menu is the menu screen).
template <typename TMenuViewModel>
void RegisterMenuScreen(ui::ViewControllerRegistry& registry, di::ServiceProvider* services)
{
    registry.registerView<TMenuViewModel>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            auto menu = std::make_shared<MenuViewController<TMenuViewModel>>(
                std::static_pointer_cast<TMenuViewModel>(viewModel), ScreenServices(services));
            return std::static_pointer_cast<ui::ViewController>(MakeSidebarRoot(menu));
        },
        PlacedAs(ui::PresentationKind::Root));
}

// The three section lists, each a tab of the sections' tab screen.
template <typename TLive, typename TVod, typename TSeries>
void RegisterSectionScreens(ui::ViewControllerRegistry& registry, di::ServiceProvider* services)
{
    const auto tab = PlacedAs(ui::PresentationKind::TabChild);
    registry.registerView<TLive>(ScreenFactory<TLive, LiveSectionsViewController<TLive>>(services),
                                 tab);
    registry.registerView<TVod>(ScreenFactory<TVod, VodSectionsViewController<TVod>>(services),
                                tab);
    registry.registerView<TSeries>(
        ScreenFactory<TSeries, TvSerieSectionsViewController<TSeries>>(services), tab);
}

// The tab screen of the section lists for the host view model THost (its `Title()` titles
// it), as the content's root in its own navigation stack: on a tablet the list column of a split
// view whose other column shows the section opened, elsewhere under the section's screens.
template <typename THost>
void RegisterSectionsTabs(ui::ViewControllerRegistry& registry, di::ServiceProvider* services)
{
    auto placement = PlacedAs(ui::PresentationKind::SplitPrimary);
    placement.wrapping = ui::NavigationWrapping::InNavigationController;
    registry.registerView<THost>(
        [services](const std::shared_ptr<mvvm::ViewModel>& viewModel) {
            return std::static_pointer_cast<ui::ViewController>(
                std::make_shared<SectionsTabViewController<THost>>(
                    std::static_pointer_cast<THost>(viewModel), ScreenServices(services),
                    [](const THost& host) { return std::optional<std::string>(host.Title()); }));
        },
        placement);
}

// The settings list over the pages TScreens names, as a screen with its own navigation stack.
template <typename TScreens>
void RegisterSettingsScreen(ui::ViewControllerRegistry& registry, di::ServiceProvider* services)
{
    using Root = viewmodels::SettingsRootViewModel<TScreens>;
    auto placement = PlacedAs(ui::PresentationKind::Root);
    placement.wrapping = ui::NavigationWrapping::InNavigationController;
    registry.registerView<Root>(ScreenFactory<Root, SettingsViewController<Root>>(services),
                                placement);
}

// A screen bound to TViewModel, built by TController(view model, services), pushed.
template <typename TViewModel, typename TController>
void RegisterPushedScreen(ui::ViewControllerRegistry& registry, di::ServiceProvider* services)
{
    registry.registerView<TViewModel>(ScreenFactory<TViewModel, TController>(services),
                                      PlacedAs(ui::PresentationKind::Push));
}

} // namespace tavlo::shell
