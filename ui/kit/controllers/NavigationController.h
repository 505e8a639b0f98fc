#pragma once

#include "platform/ui/controllers/NavigationController.h"
#include "ui/kit/controllers/ColorScheme.h"

#include <memory>

namespace tavlo::kit {

// The application's navigation stack: large titles, and the background of the colour scheme
// when one is registered.
class NavigationController : public ui::NavigationController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ui::ViewController> root);

    // Looked up on first use and kept.
    const ColorScheme* ColorSchemeService();
    void viewDidLoad() override;

private:
    bool schemeResolved_ = false;
    std::shared_ptr<const ColorScheme> scheme_;
};

} // namespace tavlo::kit
