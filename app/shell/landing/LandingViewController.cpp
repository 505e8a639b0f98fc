/*
 * Builds a spinner that is already turning and centres it in the view. loadView must run first,
 * since viewDidLoad constrains the indicator created there and Indicator() dereferences it.
 * Without a palette the background is left as it was.
 */
#include "app/shell/landing/LandingViewController.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/controls/ActivityIndicatorView.h"

namespace tavlo::shell {

void LandingViewController::loadView()
{
    ViewController::loadView();
    if (const auto palette = Services().Palette())
        view().setBackgroundColor(palette->LandingBackgroundColor);
    indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    indicator_->setColor(ui::Color::white());
    indicator_->setTranslatesAutoresizingMaskIntoConstraints(false);
    indicator_->setHidesWhenStopped(true);
    indicator_->startAnimating();
    view().addSubview(indicator_);
}

void LandingViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The indicator is already a subview here, which constraints between it and the view require.
    // The width follows the height, so kIndicatorSide alone sets both sides to 50.
    ui::LayoutConstraint::activate({
        indicator_->centerXAnchor().constraintEqualTo(view().centerXAnchor()),
        indicator_->centerYAnchor().constraintEqualTo(view().centerYAnchor()),
        indicator_->heightAnchor().constraintEqualToConstant(kIndicatorSide),
        indicator_->widthAnchor().constraintEqualTo(indicator_->heightAnchor(), 1, 0),
    });
}

} // namespace tavlo::shell
