#include "app/catalogue/detail/VodChannelActionsTableViewCell.h"

#include "app/catalogue/library/LibraryIcons.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

namespace {

void Run(const std::shared_ptr<mvvm::ICommand>& command)
{
    if (command && command->CanExecute())
        command->Execute();
}

} // namespace

VodChannelActionsTableViewCell::VodChannelActionsTableViewCell(std::optional<ui::Color> tint)
    : tint_(tint)
{
    Stack = std::make_shared<ui::StackView>();
    Stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    Stack->setAxis(ui::LayoutAxis::Horizontal);
    Stack->setAlignment(ui::StackViewAlignment::Center);
    Stack->setDistribution(ui::StackViewDistribution::EqualCentering);

    FirstActionButton =
        IconButton(LibraryIcons::Play(), &VodChannelActionsTableViewCell::FirstActionCommand);
    ThirdActionButton =
        IconButton(LibraryIcons::Trailer(), &VodChannelActionsTableViewCell::ThirdActionCommand);
    FavoriteButton =
        IconButton(LibraryIcons::NotFavourite(), &VodChannelActionsTableViewCell::FavoriteCommand);
    DownloadButton =
        IconButton(LibraryIcons::Download(), &VodChannelActionsTableViewCell::DownloadCommand);

    DownloadArea = std::make_shared<ui::View>();
    DownloadArea->setTranslatesAutoresizingMaskIntoConstraints(false);
    DownloadArea->setClipsToBounds(true);
    Spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Medium);
    Spinner->setTranslatesAutoresizingMaskIntoConstraints(false);
    Spinner->setColor(ui::Color::white());
    Spinner->setHidesWhenStopped(true);
    Spinner->setClipsToBounds(true);
    Ring = std::make_shared<kit::ProgressRingView>();
    Ring->setTranslatesAutoresizingMaskIntoConstraints(false);
    Ring->setBackgroundColor(ui::Color::clear());
    Ring->setClipsToBounds(true);
    Ring->SetRingColor(tint.value_or(ui::Color::white()));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{Spinner, Ring}) {
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& recognizer) {
                if (recognizer.state() == ui::GestureRecognizerState::Ended)
                    CancelTapped();
            }));
    }
    DownloadArea->addSubview(Spinner);
    DownloadArea->addSubview(Ring);
    DownloadArea->addSubview(DownloadButton);

    contentView().addSubview(Stack);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             FirstActionButton, ThirdActionButton, FavoriteButton, DownloadArea})
        Stack->addArrangedSubview(view);
    Spinner->startAnimating();
    setNeedsUpdateConstraints();
}

std::shared_ptr<ui::Button> VodChannelActionsTableViewCell::IconButton(
    std::shared_ptr<ui::Image> image,
    std::shared_ptr<mvvm::ICommand> VodChannelActionsTableViewCell::*command)
{
    auto button = ui::Button::create(ui::ButtonType::System);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->setImage(std::move(image));
    button->setTintColor(tint_.value_or(ui::Color::white()));
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [this, command](ui::Control&) { Run(this->*command); });
    return button;
}

void VodChannelActionsTableViewCell::CancelTapped()
{
    Run(CancelDownloadCommand);
}

void VodChannelActionsTableViewCell::updateConstraints()
{
    TableViewCell::updateConstraints();
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    auto& guide = contentView().layoutMarginsGuide();
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints{
        Stack->topAnchor().constraintEqualTo(guide.topAnchor()),
        Stack->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        Stack->centerXAnchor().constraintEqualTo(guide.centerXAnchor()),
        Stack->widthAnchor().constraintEqualToConstant(kStackWidth),
        FirstActionButton->heightAnchor().constraintEqualToConstant(kButtonSide),
    };
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{Spinner, DownloadButton, Ring}) {
        constraints.push_back(view->topAnchor().constraintEqualTo(DownloadArea->topAnchor()));
        constraints.push_back(view->bottomAnchor().constraintEqualTo(DownloadArea->bottomAnchor()));
        constraints.push_back(
            view->trailingAnchor().constraintEqualTo(DownloadArea->trailingAnchor()));
        constraints.push_back(
            view->leadingAnchor().constraintEqualTo(DownloadArea->leadingAnchor()));
    }
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             FirstActionButton, ThirdActionButton, FavoriteButton, Spinner, DownloadButton, Ring}) {
        if (view != FirstActionButton)
            constraints.push_back(
                view->heightAnchor().constraintEqualTo(FirstActionButton->heightAnchor()));
        constraints.push_back(view->widthAnchor().constraintEqualTo(view->heightAnchor()));
    }
    ui::LayoutConstraint::activate(constraints);
}

} // namespace tavlo::catalogue
