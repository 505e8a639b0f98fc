/*
 * Connects the container to the settings forms: it gathers their services once, during this call,
 * and registers the screens with them.
 */
#include "app/shell/settingsforms/AppSettingsForms.h"

#include "app/shell/settingsforms/FormScreenServices.h"
#include "app/shell/settingsforms/SettingsFormScreens.h"

namespace tavlo::shell {

void RegisterAppSettingsForms(ui::ViewControllerRegistry& registry, di::ServiceProvider& provider)
{
    RegisterSettingsFormScreens(registry, FormScreenServicesFrom(provider));
}

} // namespace tavlo::shell
