/*
 * Builds two text blocks and a button, then lays them out once and connects them to the view
 * model. loadView creates the views that viewDidLoad constrains and binds, and the accessors
 * dereference the same pointers, so nothing here may be used before it has run. Texts arrive
 * through bindings, except the button's title, which is looked up by key while the view loads.
 */
#include "app/shell/landing/WhatsNewViewController.h"

#include "app/shell/drawings/DrawingColors.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/StackView.h"
#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/views/ButtonGradientView.h"

namespace tavlo::shell {

void WhatsNewViewController::loadView()
{
    ViewController::loadView();
    const auto palette = Services().Palette();
    // The palette may be missing; the system's label colours then keep the texts readable, and the
    // background is left alone further down.
    const ui::Color text = palette ? palette->TextColor : ui::Color::label();
    const ui::Color subtitle = palette ? palette->SubtitleColor : ui::Color::secondaryLabel();
    const ui::Font titleFont = ui::Font::systemFont(26, ui::FontWeight::Bold);
    const ui::Font bodyFont = ui::Font::systemFont(17);

    outerStack_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical, 24);
    upperBlock_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical, 8);
    lowerBlock_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical, 8);
    lowerTitle_ = kit::KitLabels::Wrapping(titleFont, text);
    lowerBody_ = kit::KitLabels::Wrapping(bodyFont, subtitle);
    upperTitle_ = kit::KitLabels::Wrapping(titleFont, text);
    upperBody_ = kit::KitLabels::Wrapping(bodyFont, subtitle);
    lowerBlock_->addArrangedSubview(lowerTitle_);
    lowerBlock_->addArrangedSubview(lowerBody_);
    upperBlock_->addArrangedSubview(upperTitle_);
    upperBlock_->addArrangedSubview(upperBody_);
    // The order of adding sets the order on screen, so the upper block comes first although its
    // labels are created last.
    outerStack_->addArrangedSubview(upperBlock_);
    outerStack_->addArrangedSubview(lowerBlock_);
    outerStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view().addSubview(outerStack_);

    // The two points share the height 0.5, so the colours run horizontally, from the gradient
    // start colour on the left to the accent colour on the right.
    button_ = std::make_shared<kit::ButtonGradientView>(
        std::vector<ui::Color>{kGradientStartColor, kAccentColor}, ui::Point{0, 0.5},
        ui::Point{1, 0.5}, std::vector<double>{});
    button_->setTranslatesAutoresizingMaskIntoConstraints(false);
    button_->setClipsToBounds(true);
    // A missing text gives an empty title, not an error.
    button_->setTitle(Services().Text(kButtonTitleKey).value_or(""));
    button_->layer().setCornerRadius(10);
    view().addSubview(button_);

    if (palette)
        view().setBackgroundColor(palette->BackgroundColor);
    // The system's readable side margins, so the text does not run along the screen's edge.
    view().setLayoutMargins({8, 20, 8, 20});
}

void WhatsNewViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    InstallConstraints();
    using Text = std::function<void(const std::string&)>;
    // The handlers capture this and use the labels directly, so the bindings must not call them
    // once the controller is gone. Hiding acts on the whole upper block, while its title and body
    // keep receiving their texts. The names are plain strings, so renaming a view model member
    // means changing them here too.
    Bindings()
        .Bind<bool>([this](bool shown) { upperBlock_->setHidden(!shown); }, "ShowsUpperBlock")
        .Bind<std::string>(Text([this](const std::string& t) { upperTitle_->setText(t); }),
                           "UpperTitle")
        .Bind<std::string>(Text([this](const std::string& t) { upperBody_->setText(t); }),
                           "UpperBody")
        .Bind<std::string>(Text([this](const std::string& t) { lowerTitle_->setText(t); }),
                           "LowerTitle")
        .Bind<std::string>(Text([this](const std::string& t) { lowerBody_->setText(t); }),
                           "LowerBody")
        .BindCommand(button_->tapped, "ContinueCommand");
}

// The constraints are relative to the margins and adapt to the new size by themselves; the call
// adds none when viewDidLoad has already installed them.
void WhatsNewViewController::viewWillTransitionToSize(ui::Size size)
{
    ViewController::viewWillTransitionToSize(size);
    InstallConstraints();
}

void WhatsNewViewController::InstallConstraints()
{
    // A second set would duplicate the first and raise constraintCount_ above 7.
    if (constraintsInstalled_)
        return;
    // Set before anything is activated, so a nested call returns at once.
    constraintsInstalled_ = true;
    auto& margins = view().layoutMarginsGuide();
    // Trailing and bottom offsets are negative because they move inwards from the far edges. With
    // 350 between the margins the button is 350 - 2 × 26 = 298 wide, and it ends 16 above the
    // bottom margin. The stack has no bottom constraint, so its height comes from its contents.
    const std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints{
        outerStack_->topAnchor().constraintEqualTo(margins.topAnchor(), kStackTopInset),
        outerStack_->leadingAnchor().constraintEqualTo(margins.leadingAnchor()),
        outerStack_->trailingAnchor().constraintEqualTo(margins.trailingAnchor()),
        button_->bottomAnchor().constraintEqualTo(margins.bottomAnchor(), -kButtonBottomInset),
        button_->leadingAnchor().constraintEqualTo(margins.leadingAnchor(), kButtonSideInset),
        button_->trailingAnchor().constraintEqualTo(margins.trailingAnchor(), -kButtonSideInset),
        button_->heightAnchor().constraintEqualToConstant(kButtonHeight),
    };
    ui::LayoutConstraint::activate(constraints);
    constraintCount_ += constraints.size();
}

} // namespace tavlo::shell
