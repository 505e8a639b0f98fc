/*
 * Shows up to two titled explanations below each other, with a close button on the bar. loadView
 * builds the labels and stacks, viewDidLoad pins them, and ShowTexts copies the current texts from
 * the view model. It runs once on loading and again before each appearance, so it needs the labels
 * from loadView. No bindings are made, so a change while the screen is visible waits for the next
 * appearance.
 */
#include "app/catalogue/playlists/StatusInfoViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/StackView.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "ui/kit/cells/KitLabels.h"

namespace tavlo::catalogue {

StatusInfoViewController::StatusInfoViewController(
    std::shared_ptr<viewmodels::StatusInfoViewModel> vm, shell::FormServices services)
    : vm_(std::move(vm)), services_(std::move(services))
{}

void StatusInfoViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    // Without a palette the background and both text colours fall back to system colours.
    const auto& palette = services_.palette;
    root->setBackgroundColor(palette ? palette->BackgroundColor : ui::Color::systemBackground());
    setView(root);
    setTitle(services_.Text("StatusInfoTitle", "Status"));

    const ui::Color titleColor = palette ? palette->TextColor : ui::Color::label();
    const ui::Color textColor = palette ? palette->SubtitleColor : ui::Color::secondaryLabel();
    const auto titleFont = ui::Font::preferredFont(ui::TextStyle::Headline);
    const auto textFont = ui::Font::preferredFont(ui::TextStyle::Body);
    firstTitle_ = kit::KitLabels::Wrapping(titleFont, titleColor);
    firstText_ = kit::KitLabels::Wrapping(textFont, textColor);
    secondTitle_ = kit::KitLabels::Wrapping(titleFont, titleColor);
    secondText_ = kit::KitLabels::Wrapping(textFont, textColor);
    // Spacing does the grouping: 8 points between a title and its text, 24 between the blocks. The
    // first block stays a local, held by the outer stack, while the second is a member because
    // ShowTexts hides and shows it.
    auto firstBlock = kit::KitLabels::Stack(ui::LayoutAxis::Vertical, 8);
    firstBlock->addArrangedSubview(firstTitle_);
    firstBlock->addArrangedSubview(firstText_);
    secondBlock_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical, 8);
    secondBlock_->addArrangedSubview(secondTitle_);
    secondBlock_->addArrangedSubview(secondText_);
    stack_ = kit::KitLabels::Stack(ui::LayoutAxis::Vertical, 24);
    stack_->addArrangedSubview(firstBlock);
    stack_->addArrangedSubview(secondBlock_);
    stack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(stack_);
    // These margins define the guide to which viewDidLoad pins the stack.
    root->setLayoutMargins({20, 20, 20, 20});

    std::weak_ptr<viewmodels::StatusInfoViewModel> weak = vm_;
    close_ = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Close,
                                                 [weak](ui::BarButtonItem&) {
                                                     // The button does not keep the view model alive, and
                                                     // a tap after it has gone is ignored.
                                                     auto vm = weak.lock();
                                                     if (vm && vm->CloseCommand()->CanExecute())
                                                         vm->CloseCommand()->Execute();
                                                 });
    navigationItem().setLeftBarButtonItem(close_);
}

void StatusInfoViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto& guide = view().layoutMarginsGuide();
    // There is no bottom constraint, so the stack is as tall as its wrapped texts need.
    ui::LayoutConstraint::activate({
        stack_->topAnchor().constraintEqualTo(guide.topAnchor()),
        stack_->leadingAnchor().constraintEqualTo(guide.leadingAnchor()),
        stack_->trailingAnchor().constraintEqualTo(guide.trailingAnchor()),
    });
    ShowTexts();
}

void StatusInfoViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    ShowTexts();
}

void StatusInfoViewController::ShowTexts()
{
    firstTitle_->setText(vm_->FirstTitle());
    firstText_->setText(vm_->FirstText());
    secondTitle_->setText(vm_->SecondTitle());
    secondText_->setText(vm_->SecondText());
    // Set on every call, so the block can come back when a second text appears. Hiding the whole
    // block, rather than its labels, also takes away the gap of 24 above it.
    secondBlock_->setHidden(!vm_->HasSecondText());
}

} // namespace tavlo::catalogue
