/*
 * Connects the two form view models to their screens: each registration pairs a view model type
 * with a factory that builds its controller and with the modal form presentation.
 */
#include "app/shell/settingsforms/SettingsFormScreens.h"

#include "app/shell/settingsforms/FormPresentation.h"
#include "app/shell/settingsforms/SettingsCustomEpgViewController.h"
#include "app/shell/settingsforms/SettingsServiceDeskViewController.h"

namespace tavlo::shell {

void RegisterSettingsFormScreens(ui::ViewControllerRegistry& registry, FormServices services)
{
    // The factory runs after this function has returned, so it captures the services by value; the
    // copies share one palette and text provider. The cast yields null for another type, and the
    // screens use their view model unchecked, so the registry must pass the registered type.
    registry.registerView<viewmodels::SettingsCustomEpgViewModel>(
        [services](
            const std::shared_ptr<mvvm::ViewModel>& vm) -> std::shared_ptr<ui::ViewController> {
            return std::make_shared<SettingsCustomEpgViewController>(
                std::dynamic_pointer_cast<viewmodels::SettingsCustomEpgViewModel>(vm), services);
        },
        ModalFormPresentation());
    registry.registerView<viewmodels::SettingsServiceDeskViewModel>(
        [services](
            const std::shared_ptr<mvvm::ViewModel>& vm) -> std::shared_ptr<ui::ViewController> {
            return std::make_shared<SettingsServiceDeskViewController>(
                std::dynamic_pointer_cast<viewmodels::SettingsServiceDeskViewModel>(vm), services);
        },
        ModalFormPresentation());
}

} // namespace tavlo::shell
