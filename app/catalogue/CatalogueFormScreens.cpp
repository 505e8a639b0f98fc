/*
 * Fills the view controller registry with factories that turn a playlist view model into its
 * screen. A factory runs when a screen is wanted: it casts the general view model to the type it
 * was registered for and builds the controller from it, with the services captured at
 * registration. The forms share one template and one modal presentation, while the playlists
 * screen has its own factory because it takes more arguments and stands as a root screen.
 */
#include "app/catalogue/CatalogueFormScreens.h"

#include "app/catalogue/forms/AddPlaylistCodeViewController.h"
#include "app/catalogue/forms/AddPlaylistFreeIptvViewController.h"
#include "app/catalogue/forms/AddPlaylistUrlViewController.h"
#include "app/catalogue/forms/AddPlaylistXtreamCodesViewController.h"
#include "app/catalogue/playlists/PlaylistAutoReloadingSettingsViewController.h"
#include "app/catalogue/playlists/PlaylistsCollectionViewController.h"
#include "app/catalogue/playlists/StatusInfoViewController.h"
#include "app/shell/settingsforms/FormPresentation.h"

namespace tavlo::catalogue {

namespace {

// Registers `TController` for `TViewModel`, built from the view model and the services.
template <typename TViewModel, typename TController>
void RegisterForm(ui::ViewControllerRegistry& registry, const shell::FormServices& services)
{
    // The services are captured by value, so the factory stays usable after this function and its
    // reference parameter are gone.
    registry.registerView<TViewModel>(
        [services](
            const std::shared_ptr<mvvm::ViewModel>& vm) -> std::shared_ptr<ui::ViewController> {
            // A view model of another type, or a null one, casts to null, and the factory then
            // answers with no controller instead of throwing.
            auto typed = std::dynamic_pointer_cast<TViewModel>(vm);
            return typed ? std::make_shared<TController>(typed, services) : nullptr;
        },
        shell::ModalFormPresentation());
}

ui::PresentationAttribute RootScreen()
{
    // A root screen brings its own navigation controller, so that screens opened from it have a
    // stack to go onto.
    ui::PresentationAttribute attribute;
    attribute.kind = ui::PresentationKind::Root;
    attribute.wrapping = ui::NavigationWrapping::InNavigationController;
    return attribute;
}

} // namespace

void RegisterCatalogueFormScreens(ui::ViewControllerRegistry& registry,
                                  shell::FormServices services,
                                  std::shared_ptr<AppearTaskService> appearTasks)
{
    using namespace viewmodels;
    RegisterForm<AddPlaylistUrlViewModel, AddPlaylistUrlViewController>(registry, services);
    RegisterForm<EditPlaylistUrlViewModel, EditPlaylistUrlViewController>(registry, services);
    RegisterForm<AddPlaylistCodeViewModel, AddPlaylistCodeViewController>(registry, services);
    RegisterForm<AddPlaylistXtreamCodesViewModel, AddPlaylistXtreamCodesViewController>(registry,
                                                                                        services);
    RegisterForm<AddPlaylistFreeIptvViewModel, AddPlaylistFreeIptvViewController>(registry,
                                                                                  services);
    RegisterForm<PlaylistReloadSettingsViewModel, PlaylistAutoReloadingSettingsViewController>(
        registry, services);
    RegisterForm<StatusInfoViewModel, StatusInfoViewController>(registry, services);
    // The template does not fit here: this controller also takes the appear tasks and the view
    // model's logger. The captured pointer means that repeated builds share one task service,
    // which is null when the caller leaves out the default argument.
    registry.registerView<PlaylistsViewModel>(
        [services, appearTasks](
            const std::shared_ptr<mvvm::ViewModel>& vm) -> std::shared_ptr<ui::ViewController> {
            auto typed = std::dynamic_pointer_cast<PlaylistsViewModel>(vm);
            return typed ? std::make_shared<PlaylistsCollectionViewController>(
                               typed, services, appearTasks, typed->Logger())
                         : nullptr;
        },
        RootScreen());
}

} // namespace tavlo::catalogue
