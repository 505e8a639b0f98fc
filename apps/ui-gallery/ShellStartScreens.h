#pragma once

#include "ControllerScreens.h"

namespace tavlo::gallery {

// The application's landing screen, as it shows while the start-up runs, at the phone size and
// the tablet size.
ControllerScreen ShellLandingScreen(ui::Size size, ui::UserInterfaceIdiom idiom);

} // namespace tavlo::gallery
