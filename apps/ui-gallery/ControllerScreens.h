#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/controllers/WindowRootHost.h"

#include <memory>
#include <string>

namespace tavlo::gallery {

// A screen made of view controllers in its own window.
struct ControllerScreen {
    std::string name;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::WindowRootHost> host;
};

// An empty screen: a black window with a root host for `idiom`.
ControllerScreen MakeScreen(const std::string& name, ui::Size size,
                            ui::UserInterfaceIdiom idiom = ui::UserInterfaceIdiom::Pad);

// Settings in a navigation stack with an inset grouped table; `pushed` shows the next screen.
ControllerScreen NavigationScreen(ui::Size size, bool pushed);
// Posters in a flow layout under a large title.
ControllerScreen PosterScreen(ui::Size size);
// Channels beside the selected channel's details.
ControllerScreen SplitScreen(ui::Size size);
// The same content behind a tab bar.
ControllerScreen TabScreen(ui::Size size);
// A form sheet over the channel list.
ControllerScreen FormSheetScreen(ui::Size size);
// A sort menu in a popover from a bar button.
ControllerScreen PopoverScreen(ui::Size size);

} // namespace tavlo::gallery
