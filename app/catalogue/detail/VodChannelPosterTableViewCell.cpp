/*
 * Lays the film's picture exactly over a placeholder and turns a finished tap on the picture into
 * a run of the current command. The constructor creates the views and asks for a constraint pass;
 * updateConstraints then places them, once per cell. The command is read at the moment of the tap,
 * so it can be replaced on a reused cell without touching the recognizer.
 */
#include "app/catalogue/detail/VodChannelPosterTableViewCell.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

VodChannelPosterTableViewCell::VodChannelPosterTableViewCell()
{
    EmptyPosterView = std::make_shared<channels::DrawnEmptyPosterView>();
    EmptyPosterView->setTranslatesAutoresizingMaskIntoConstraints(false);
    EmptyPosterView->layer().setCornerRadius(8);
    EmptyPosterView->setClipsToBounds(true);
    PosterImageView = std::make_shared<ui::ImageView>();
    PosterImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    PosterImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    PosterImageView->setClipsToBounds(true);
    PosterImageView->layer().setCornerRadius(8);
    PosterImageView->setUserInteractionEnabled(true);
    // The handler captures a bare `this`, so the recognizer must not outlive the cell.
    PosterTap =
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() == ui::GestureRecognizerState::Ended)
                PosterTapped();
        });
    PosterImageView->addGestureRecognizer(PosterTap);
    contentView().addSubview(EmptyPosterView);
    // Added after the placeholder so that the picture is drawn over it.
    contentView().addSubview(PosterImageView);
    setNeedsUpdateConstraints();
}

void VodChannelPosterTableViewCell::PosterTapped()
{
    if (PosterCommand && PosterCommand->CanExecute())
        PosterCommand->Execute();
}

void VodChannelPosterTableViewCell::updateConstraints()
{
    TableViewCell::updateConstraints();
    // Constraint passes can repeat during a cell's life; without the flag each pass would activate
    // a second set beside the first.
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    // Only the height comes from the row: with 300 points between the margins the picture is 200
    // wide, and the placeholder takes its side edges from the picture.
    auto& guide = contentView().layoutMarginsGuide();
    // A poster stands upright (2:3), centred in the row; the placeholder lies exactly under it.
    ui::LayoutConstraint::activate({
        EmptyPosterView->topAnchor().constraintEqualTo(guide.topAnchor()),
        EmptyPosterView->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        EmptyPosterView->leadingAnchor().constraintEqualTo(PosterImageView->leadingAnchor()),
        EmptyPosterView->trailingAnchor().constraintEqualTo(PosterImageView->trailingAnchor()),
        PosterImageView->topAnchor().constraintEqualTo(guide.topAnchor()),
        PosterImageView->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        PosterImageView->centerXAnchor().constraintEqualTo(guide.centerXAnchor()),
        PosterImageView->widthAnchor().constraintEqualTo(PosterImageView->heightAnchor(), 2.0 / 3.0,
                                                         0),
    });
}

} // namespace tavlo::catalogue
