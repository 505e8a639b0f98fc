/*
 * Lays the onboarding overlay over the controller's whole view: loadView creates and adds it,
 * viewDidLoad pins its four edges to the view, and viewWillDisappear stops it.
 */
#include "app/shell/onboarding/BaseOnBoardingViewController.h"

#include "platform/ui/LayoutConstraint.h"

namespace tavlo::shell {

void BaseOnBoardingViewController::loadView()
{
    ui::ViewController::loadView();
    overlay_ = std::make_shared<OnBoardingView>();
    overlay_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The overlay must be in the view tree before viewDidLoad activates constraints between the
    // two.
    view().addSubview(overlay_);
}

void BaseOnBoardingViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto& root = view();
    ui::LayoutConstraint::activate({
        overlay_->topAnchor().constraintEqualTo(root.topAnchor()),
        overlay_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        overlay_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        overlay_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
    });
}

void BaseOnBoardingViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    // Null when the view was never loaded.
    if (overlay_)
        overlay_->Stop();
}

} // namespace tavlo::shell
