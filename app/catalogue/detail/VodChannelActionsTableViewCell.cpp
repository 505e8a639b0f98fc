/*
 * Builds the row of film actions and lays it out. The constructor creates the controls, the
 * captions and the columns and asks for a constraint pass, and the first updateConstraints call
 * then adds the constraints once. A tap reads the command field at that moment, so commands can be
 * set after the cell is built. The spinner, the ring and the download button lie on top of each
 * other in one area, and the controls and captions are paired by their position in the row.
 */
#include "app/catalogue/detail/VodChannelActionsTableViewCell.h"

#include "app/catalogue/library/LibraryIcons.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

namespace {

// A command that is unset or cannot run at the moment makes the tap do nothing. The controls are
// not disabled for it.
void Run(const std::shared_ptr<mvvm::ICommand>& command)
{
    if (command && command->CanExecute())
        command->Execute();
}

} // namespace

VodChannelActionsTableViewCell::VodChannelActionsTableViewCell(std::optional<ui::Color> tint,
                                                               FilmActionNames names)
    : tint_(tint), names_(std::move(names))
{
    Stack = std::make_shared<ui::StackView>();
    Stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    Stack->setAxis(ui::LayoutAxis::Horizontal);
    Stack->setAlignment(ui::StackViewAlignment::Center);
    Stack->setDistribution(ui::StackViewDistribution::FillEqually);

    // The buttons get a pointer to the member, not the command itself, because the command fields
    // are still null while the constructor runs.
    FirstActionButton =
        IconButton(LibraryIcons::Play(), &VodChannelActionsTableViewCell::FirstActionCommand);
    ThirdActionButton =
        IconButton(LibraryIcons::Trailer(), &VodChannelActionsTableViewCell::ThirdActionCommand);
    FavoriteButton =
        IconButton(LibraryIcons::NotFavourite(), &VodChannelActionsTableViewCell::FavoriteCommand);
    DownloadButton =
        IconButton(LibraryIcons::Download(), &VodChannelActionsTableViewCell::DownloadCommand);

    // One container holds the three download controls, so the fourth column keeps its place and
    // size whichever of them shows.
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
    // Neither view is a button, so both get touch handling and a tap recognizer of their own. Each
    // view has a separate recognizer, and both lead to the same cancel.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{Spinner, Ring}) {
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& recognizer) {
                // Acts only on the finished tap, so other states of the recognizer do not cancel
                // the download.
                if (recognizer.state() == ui::GestureRecognizerState::Ended)
                    CancelTapped();
            }));
    }
    DownloadArea->addSubview(Spinner);
    DownloadArea->addSubview(Ring);
    // Added last, so the button lies above the spinner and the ring where they overlap.
    DownloadArea->addSubview(DownloadButton);

    // Reads names_ and not the parameter, which was moved from in the initializer list.
    FirstActionCaption = Caption(names_.Play);
    ThirdActionCaption = Caption(names_.Trailer);
    FavoriteCaption = Caption(names_.Favourite);
    DownloadCaption = Caption(names_.Download);

    contentView().addSubview(Stack);
    // The order here must match the controls and captions arrays in updateConstraints, which are
    // matched to the columns by index.
    columns_ = {Column(FirstActionButton, FirstActionCaption),
                Column(ThirdActionButton, ThirdActionCaption),
                Column(FavoriteButton, FavoriteCaption), Column(DownloadArea, DownloadCaption)};
    for (const auto& column : columns_)
        Stack->addArrangedSubview(column);
    // The spinner hides when stopped, so it has to be animating in order to be seen.
    Spinner->startAnimating();
    setNeedsUpdateConstraints();
}

// Makes a tinted icon button, white when no tint was given, that runs whatever command the given
// member holds when it is tapped.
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

std::shared_ptr<ui::Label> VodChannelActionsTableViewCell::Caption(const std::string& text) const
{
    auto label = std::make_shared<ui::Label>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setText(text);
    label->setFont(ui::Font::systemFont(12, ui::FontWeight::Medium));
    label->setTextColor(ui::Color::white().withAlphaComponent(0.85));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(1);
    return label;
}

// Only nests the views. The column has no size or inner layout until updateConstraints adds them.
std::shared_ptr<ui::View>
VodChannelActionsTableViewCell::Column(const std::shared_ptr<ui::View>& control,
                                       const std::shared_ptr<ui::Label>& caption)
{
    auto column = std::make_shared<ui::View>();
    column->setTranslatesAutoresizingMaskIntoConstraints(false);
    column->addSubview(control);
    column->addSubview(caption);
    return column;
}

void VodChannelActionsTableViewCell::CancelTapped()
{
    Run(CancelDownloadCommand);
}

void VodChannelActionsTableViewCell::updateConstraints()
{
    TableViewCell::updateConstraints();
    // The pass can come more than once, and without this flag every pass would add a second set of
    // the same constraints.
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    auto& guide = contentView().layoutMarginsGuide();
    // The row prefers a width of 4 * 88 = 352, but at priority 750 this yields to the required
    // limit of the margins. With 400 between the margins the stack is 352 wide and centred, and
    // with 320 it shrinks to 320.
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints{
        Stack->topAnchor().constraintEqualTo(guide.topAnchor()),
        Stack->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        Stack->widthAnchor().constraintLessThanOrEqualTo(guide.widthAnchor()),
        Stack->centerXAnchor().constraintEqualTo(guide.centerXAnchor()),
        Stack->widthAnchor().constraintEqualToConstant(kStackWidth)->withPriority(750),
        FirstActionButton->heightAnchor().constraintEqualToConstant(kButtonSide),
    };
    // All three fill the download area exactly, so changing from one to another moves nothing.
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{Spinner, DownloadButton, Ring}) {
        constraints.push_back(view->topAnchor().constraintEqualTo(DownloadArea->topAnchor()));
        constraints.push_back(view->bottomAnchor().constraintEqualTo(DownloadArea->bottomAnchor()));
        constraints.push_back(
            view->trailingAnchor().constraintEqualTo(DownloadArea->trailingAnchor()));
        constraints.push_back(
            view->leadingAnchor().constraintEqualTo(DownloadArea->leadingAnchor()));
    }
    // Both arrays follow the order of columns_, and the loop uses one index for all three. A new
    // action needs an entry in each of them, and kStackWidth counts four columns.
    const std::shared_ptr<ui::View> controls[] = {FirstActionButton, ThirdActionButton,
                                                  FavoriteButton, DownloadArea};
    const std::shared_ptr<ui::Label> captions[] = {FirstActionCaption, ThirdActionCaption,
                                                   FavoriteCaption, DownloadCaption};
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const auto& column = columns_[i];
        // A column holds its control and name: a plain view has no size of its own.
        constraints.push_back(column->heightAnchor().constraintEqualToConstant(kColumnHeight));
        constraints.push_back(controls[i]->topAnchor().constraintEqualTo(column->topAnchor()));
        constraints.push_back(
            controls[i]->centerXAnchor().constraintEqualTo(column->centerXAnchor()));
        // This gap of 4 is also part of kColumnHeight: 44 for the control, 4 for the gap and 16
        // for the caption make 64. Changing it in one place only would leave the caption too much
        // or too little room.
        constraints.push_back(
            captions[i]->topAnchor().constraintEqualTo(controls[i]->bottomAnchor(), 4));
        constraints.push_back(
            captions[i]->leadingAnchor().constraintEqualTo(column->leadingAnchor()));
        constraints.push_back(
            captions[i]->trailingAnchor().constraintEqualTo(column->trailingAnchor()));
    }
    // The area is a plain view with no size of its own, so it is given the button's side
    // explicitly.
    constraints.push_back(DownloadArea->widthAnchor().constraintEqualToConstant(kButtonSide));
    constraints.push_back(DownloadArea->heightAnchor().constraintEqualToConstant(kButtonSide));
    // The first button's fixed height of 44 sets the size of the others, and equal width and
    // height make them square. The first is left out of the height rule, as it would only be
    // compared with itself.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             FirstActionButton, ThirdActionButton, FavoriteButton, Spinner, DownloadButton, Ring}) {
        if (view != FirstActionButton)
            constraints.push_back(
                view->heightAnchor().constraintEqualTo(FirstActionButton->heightAnchor()));
        constraints.push_back(view->widthAnchor().constraintEqualTo(view->heightAnchor()));
    }
    // Constraints between views need a common ancestor, which the constructor provided by putting
    // the columns into the stack and the stack into the content view.
    ui::LayoutConstraint::activate(constraints);
}

} // namespace tavlo::catalogue
