/*
 * Builds a screen in three steps that rely on their order: loadView makes the background and the
 * spinner, viewDidLoad adds the title and places both, and viewWillAppear sets the spinner
 * turning. The spinner is a member because all three steps use it, while the title is needed in
 * one only. Without a palette the screen falls back to white on black.
 */
#include "app/shell/startup/LandingViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/controls/ActivityIndicatorView.h"

namespace tavlo::shell {

LandingViewController::LandingViewController(std::shared_ptr<const PaletteService> palette)
    : palette_(std::move(palette))
{}

void LandingViewController::loadView()
{
    ui::ViewController::loadView();
    view().setBackgroundColor(palette_ ? palette_->LandingBackgroundColor().ToColor()
                                       : ui::Color::black());
    // Made here because viewDidLoad ties its constraints to it and viewWillAppear starts it; both
    // use it without a null check.
    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    spinner_->setColor(palette_ ? palette_->TintColor().ToColor() : ui::Color::white());
    spinner_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view().addSubview(spinner_);
}

void LandingViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto title = std::make_shared<ui::Label>("Tavlo");
    title->setFont(ui::Font::boldSystemFont(34));
    title->setTextColor(palette_ ? palette_->TextColor().ToColor() : ui::Color::white());
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    view().addSubview(title);
    auto& guide = view().layoutMarginsGuide();
    // The spinner is centred and the title hangs from it: with the spinner's top at 400, the
    // title's bottom lies at 376, so a taller title grows upwards.
    ui::LayoutConstraint::activate({
        spinner_->centerXAnchor().constraintEqualTo(guide.centerXAnchor()),
        spinner_->centerYAnchor().constraintEqualTo(guide.centerYAnchor()),
        title->centerXAnchor().constraintEqualTo(guide.centerXAnchor()),
        title->bottomAnchor().constraintEqualTo(spinner_->topAnchor(), -24),
    });
}

void LandingViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    spinner_->startAnimating();
}

} // namespace tavlo::shell
