#pragma once

#include "app/channels/guide/EPGGridViewController.h"

namespace tavlo::di {
class ServiceCollection;
class ServiceProvider;
} // namespace tavlo::di
namespace tavlo::ui {
class ViewControllerRegistry;
}

namespace tavlo::channels {

// Adds the programme guide's screen to the registry, with the application's texts, the system
// clock and the calendar file in the user's documents folder.
void RegisterGuideScreens(ui::ViewControllerRegistry& registry);
// The same with the services given (tests, the gallery, a shell that owns its own).
void RegisterGuideScreens(ui::ViewControllerRegistry& registry, GuideScreenServices services);

// The application's services for the guide screen: its clock, texts, dialogs and image loader
// (the system clock and the application's texts where none is registered). The calendar file
// stays unset, so it is opened in the user's documents folder when a guide is first shown.
GuideScreenServices GuideScreenServicesFrom(di::ServiceProvider& provider);

// Registers the guide's view model over the stored guide (unless one is registered already)
// and the guide's programme action sheet as its action presenter. The sheet resolves the
// download lookup, the dialog service and the texts, and the device kind when one is
// registered.
void RegisterGuideServices(di::ServiceCollection& services);

} // namespace tavlo::channels
