/*
 * Adds a check mark to the poster cell, visible only in edit mode. The tick is stored in either
 * mode but drawn only while editing, so SetEditing and SetTicked can be called in any order.
 */
#include "app/catalogue/downloads/MovieDownloadCollectionViewCell.h"

#include "app/catalogue/library/LibraryIcons.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

MovieDownloadCollectionViewCell::MovieDownloadCollectionViewCell()
{
    CheckMark = std::make_shared<ui::ImageView>();
    CheckMark->setTranslatesAutoresizingMaskIntoConstraints(false);
    CheckMark->setContentMode(ui::ContentMode::Center);
    // As a template the image takes its colour from the tint, which SetTicked changes together
    // with the image.
    CheckMark->setRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
    CheckMark->setTintColor(ui::Color::white());
    CheckMark->setHidden(true);
    contentView().addSubview(CheckMark);
}

void MovieDownloadCollectionViewCell::SetEditing(bool editing)
{
    editing_ = editing;
    CheckMark->setHidden(!editing);
    // Outside edit mode SetTicked stores the value without drawing it; passing the stored value
    // again brings the mark up to date when editing begins.
    SetTicked(ticked_);
}

void MovieDownloadCollectionViewCell::SetTicked(bool ticked)
{
    ticked_ = ticked;
    if (!editing_)
        return;
    CheckMark->setImage(ticked ? LibraryIcons::Ticked() : LibraryIcons::Unticked());
    CheckMark->setTintColor(ticked ? ui::Color::systemBlue() : ui::Color::white());
}

void MovieDownloadCollectionViewCell::updateConstraints()
{
    LibraryPosterCell::updateConstraints();
    if (checkConstraintsCreated_)
        return;
    checkConstraintsCreated_ = true;
    // The mark is tied to the picture and not to the cell, so it stays in the poster's corner
    // whatever else the cell holds.
    ui::LayoutConstraint::activate({
        CheckMark->heightAnchor().constraintEqualToConstant(kCheckMarkSide),
        CheckMark->widthAnchor().constraintEqualTo(CheckMark->heightAnchor()),
        CheckMark->trailingAnchor().constraintEqualTo(PosterImage->trailingAnchor(), -12),
        CheckMark->bottomAnchor().constraintEqualTo(PosterImage->bottomAnchor(), -8),
    });
}

} // namespace tavlo::catalogue
