#include "app/shell/settingsforms/SettingsFormScreens.h"

#include "app/shell/settingsforms/SettingsCustomEpgViewController.h"
#include "app/shell/settingsforms/SettingsServiceDeskViewController.h"

namespace tavlo::shell {

namespace {

ui::PresentationAttribute ModalForm()
{
    ui::PresentationAttribute attribute;
    attribute.kind = ui::PresentationKind::Modal;
    attribute.modalStyle = ui::ModalPresentationStyle::FormSheet;
    attribute.wrapping = ui::NavigationWrapping::InNavigationController;
    return attribute;
}

} // namespace

void RegisterSettingsFormScreens(ui::ViewControllerRegistry& registry, ScreenServices services)
{
    registry.registerView<viewmodels::SettingsCustomEpgViewModel>(
        [services](
            const std::shared_ptr<mvvm::ViewModel>& vm) -> std::shared_ptr<ui::ViewController> {
            return std::make_shared<SettingsCustomEpgViewController>(
                std::dynamic_pointer_cast<viewmodels::SettingsCustomEpgViewModel>(vm), services);
        },
        ModalForm());
    registry.registerView<viewmodels::SettingsServiceDeskViewModel>(
        [services](
            const std::shared_ptr<mvvm::ViewModel>& vm) -> std::shared_ptr<ui::ViewController> {
            return std::make_shared<SettingsServiceDeskViewController>(
                std::dynamic_pointer_cast<viewmodels::SettingsServiceDeskViewModel>(vm), services);
        },
        ModalForm());
}

} // namespace tavlo::shell
