#include "app/catalogue/playlists/StatusInfoViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/StackView.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationItem.h"

namespace tavlo::catalogue {

namespace {

std::shared_ptr<ui::StackView> StatusInfoStack(double spacing)
{
    auto stack = std::make_shared<ui::StackView>();
    stack->setAxis(ui::LayoutAxis::Vertical);
    stack->setSpacing(spacing);
    stack->setAlignment(ui::StackViewAlignment::Fill);
    stack->setDistribution(ui::StackViewDistribution::Fill);
    return stack;
}

std::shared_ptr<ui::Label> StatusInfoLabel(ui::Font font, ui::Color color)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(std::move(font));
    label->setTextColor(color);
    label->setNumberOfLines(0);
    return label;
}

} // namespace

StatusInfoViewController::StatusInfoViewController(
    std::shared_ptr<viewmodels::StatusInfoViewModel> vm, shell::FormServices services)
    : vm_(std::move(vm)), services_(std::move(services))
{}

void StatusInfoViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    const auto& palette = services_.palette;
    root->setBackgroundColor(palette ? palette->BackgroundColor : ui::Color::systemBackground());
    setView(root);
    setTitle(services_.Text("StatusInfoTitle", "Status"));

    const ui::Color titleColor = palette ? palette->TextColor : ui::Color::label();
    const ui::Color textColor = palette ? palette->SubtitleColor : ui::Color::secondaryLabel();
    const auto titleFont = ui::Font::preferredFont(ui::TextStyle::Headline);
    const auto textFont = ui::Font::preferredFont(ui::TextStyle::Body);
    firstTitle_ = StatusInfoLabel(titleFont, titleColor);
    firstText_ = StatusInfoLabel(textFont, textColor);
    secondTitle_ = StatusInfoLabel(titleFont, titleColor);
    secondText_ = StatusInfoLabel(textFont, textColor);
    auto firstBlock = StatusInfoStack(8);
    firstBlock->addArrangedSubview(firstTitle_);
    firstBlock->addArrangedSubview(firstText_);
    secondBlock_ = StatusInfoStack(8);
    secondBlock_->addArrangedSubview(secondTitle_);
    secondBlock_->addArrangedSubview(secondText_);
    stack_ = StatusInfoStack(24);
    stack_->addArrangedSubview(firstBlock);
    stack_->addArrangedSubview(secondBlock_);
    stack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(stack_);
    root->setLayoutMargins({20, 20, 20, 20});

    std::weak_ptr<viewmodels::StatusInfoViewModel> weak = vm_;
    close_ = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Close,
                                                 [weak](ui::BarButtonItem&) {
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
    secondBlock_->setHidden(!vm_->HasSecondText());
}

} // namespace tavlo::catalogue
