/*
 * Sets up large titles and the background when the view loads, taking the colour from the
 * registered scheme or clearing it when there is none.
 */
#include "ui/kit/controllers/NavigationController.h"

#include "platform/ui/controllers/NavigationBar.h"

namespace tavlo::kit {

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root))
{}

const ColorScheme* NavigationController::ColorSchemeService()
{
    // The flag is separate because null is a valid result: it is remembered too, so a scheme
    // registered after the first lookup is not picked up here.
    if (!schemeResolved_) {
        scheme_ = ColorScheme::Registered();
        schemeResolved_ = true;
    }
    return scheme_.get();
}

void NavigationController::viewDidLoad()
{
    ui::NavigationController::viewDidLoad();
    navigationBar().prefersLargeTitles = true;
    navigationItem().setLargeTitleDisplayMode(ui::LargeTitleDisplayMode::Always);
    if (const auto* scheme = ColorSchemeService())
        view().setBackgroundColor(scheme->BackgroundColor());
    else
        view().setBackgroundColor(std::nullopt);
}

} // namespace tavlo::kit
