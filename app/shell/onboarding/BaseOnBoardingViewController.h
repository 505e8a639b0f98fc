#pragma once

#include "app/shell/onboarding/OnBoardingView.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace tavlo::shell {

// A screen that shows the onboarding overlay over its whole view. A concrete onboarding adds its
// cards to the overlay and starts it; leaving the screen stops it.
class BaseOnBoardingViewController : public ui::ViewController {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<OnBoardingView>& Overlay() const { return overlay_; }
    void SetOverlay(std::shared_ptr<OnBoardingView> overlay) { overlay_ = std::move(overlay); }

private:
    std::shared_ptr<OnBoardingView> overlay_;
};

} // namespace tavlo::shell
