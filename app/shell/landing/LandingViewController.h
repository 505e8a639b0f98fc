#pragma once

#include "app/shell/screens/BoundViewController.h"
#include "core/viewmodels/screens/AppStartViewModel.h"

#include <memory>

namespace tavlo::ui {
class ActivityIndicatorView;
}

namespace tavlo::shell {

// The waiting screen shown while the application starts: a large spinner in the middle of the
// landing colour. It binds nothing; its view model decides where to go next.
class LandingViewController : public BoundViewController<viewmodels::AppStartViewModel> {
public:
    static constexpr double kIndicatorSide = 50;

    using BoundViewController::BoundViewController;

    void loadView() override;
    void viewDidLoad() override;

    ui::ActivityIndicatorView& Indicator() const { return *indicator_; }

private:
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

} // namespace tavlo::shell
