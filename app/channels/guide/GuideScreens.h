#pragma once

#include "app/channels/guide/EPGGridViewController.h"

namespace tavlo::di {
class ServiceCollection;
}
namespace tavlo::ui {
class ViewControllerRegistry;
}

namespace tavlo::channels {

// Adds the programme guide's screen to the registry, with the application's texts, the system
// clock and the calendar file in the user's documents folder.
void RegisterGuideScreens(ui::ViewControllerRegistry& registry);
// The same with the services given (tests, the gallery, a shell that owns its own).
void RegisterGuideScreens(ui::ViewControllerRegistry& registry, GuideScreenServices services);

// Registers the guide's programme action sheet as the view model's action presenter. It
// resolves the download lookup, the dialog service and the texts, and the device kind when
// one is registered.
void RegisterGuideServices(di::ServiceCollection& services);

} // namespace tavlo::channels
