/*
 * Builds the landing screen on a palette of its own, named after the device kind, and returns it
 * laid out for the caller to draw.
 */
#include "ShellStartScreens.h"

#include "app/shell/startup/LandingViewController.h"
#include "app/shell/style/Palette.h"
#include "platform/ui/RunLoop.h"

namespace tavlo::gallery {

ControllerScreen ShellLandingScreen(ui::Size size, ui::UserInterfaceIdiom idiom)
{
    auto screen = MakeScreen(idiom == ui::UserInterfaceIdiom::Phone ? "shell-landing-phone"
                                                                    : "shell-landing-tablet",
                             size, idiom);
    screen.host->setRootViewController(
        std::make_shared<shell::LandingViewController>(std::make_shared<shell::Palette>()));
    // Due work can change views after the first layout, so a second one follows it.
    screen.window->layoutIfNeeded();
    ui::RunLoop::main().runDueWork();
    screen.window->layoutIfNeeded();
    return screen;
}

} // namespace tavlo::gallery
