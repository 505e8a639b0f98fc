#pragma once

#include "app/shell/style/PaletteService.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::ui {
class ActivityIndicatorView;
}

namespace tavlo::shell {

// The first screen: the application's name over a turning spinner while the start-up runs.
// Its view model goes on by itself; the screen binds nothing.
class LandingViewController : public ui::ViewController {
public:
    explicit LandingViewController(std::shared_ptr<const PaletteService> palette);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<const PaletteService> palette_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};

} // namespace tavlo::shell
