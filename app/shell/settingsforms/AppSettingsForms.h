#pragma once

namespace tavlo::di {
class ServiceProvider;
}
namespace tavlo::ui {
class ViewControllerRegistry;
}

namespace tavlo::shell {

// Adds the settings forms with the services of the application's container. Kept apart from
// the forms' own header so the start-up can call it beside the shell's other screens.
void RegisterAppSettingsForms(ui::ViewControllerRegistry& registry, di::ServiceProvider& provider);

} // namespace tavlo::shell
