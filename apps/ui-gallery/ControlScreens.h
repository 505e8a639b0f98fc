#pragma once

#include "ControllerScreens.h"

#include <filesystem>

namespace tavlo::gallery {

// A settings form with text fields, switches, a slider and a segmented control.
ControllerScreen FormScreen(ui::Size size);
// An active search with its scope bar over a list of results.
ControllerScreen SearchScreen(ui::Size size);
// An interval picker of two columns.
ControllerScreen PickerScreen(ui::Size size);
// A confirmation alert over a screen.
ControllerScreen AlertScreen(ui::Size size);
// An action sheet: from the bottom in a narrow window, a popover in a wide one.
ControllerScreen ActionSheetScreen(ui::Size size);
// The loading indicator over a screen.
ControllerScreen LoadingScreen(ui::Size size);
// A notice at the bottom of a screen.
ControllerScreen NoticeScreen(ui::Size size);
// The event editor in a form sheet; its calendar file goes in `folder`.
ControllerScreen EventEditorScreen(ui::Size size, const std::filesystem::path& folder);

} // namespace tavlo::gallery
