/*
 * Builds a row of an avatar beside two stacked labels, coloured from the registered scheme if
 * there is one. The constructor only creates and nests the views; the base class calls
 * InstallConstraints later, once, when the cell is first measured or updates its constraints.
 */
#include "ui/kit/cells/BaseAvatarSubtitleTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/controllers/ColorScheme.h"
#include "ui/kit/views/KitStyle.h"

namespace tavlo::kit {

BaseAvatarSubtitleTableViewCell::BaseAvatarSubtitleTableViewCell(double avatarWidth)
    : avatarWidth_(avatarWidth)
{
    // Held in a local for the whole constructor, because the helpers take a plain pointer. It may
    // be null, and the colours then keep their defaults.
    const auto scheme = ColorScheme::Registered();
    AvatarImageView = std::make_shared<ui::ImageView>();
    // The avatar's size comes from the constraints below, which autoresizing constraints would
    // conflict with.
    AvatarImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    AvatarImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    RowStack = KitLabels::Stack(ui::LayoutAxis::Horizontal, 8);
    RowStack->setAlignment(ui::StackViewAlignment::Center);
    LabelsStack = KitLabels::Stack(ui::LayoutAxis::Vertical, 2);
    TitleLabel = KitLabels::OneLine(KitStyle::TitleFont());
    SubtitleLabel = KitLabels::OneLine(KitStyle::SubtitleFont());

    contentView().addSubview(RowStack);
    RowStack->addArrangedSubview(AvatarImageView);
    RowStack->addArrangedSubview(LabelsStack);
    LabelsStack->addArrangedSubview(TitleLabel);
    LabelsStack->addArrangedSubview(SubtitleLabel);

    ColorAsPrimary(*TitleLabel, scheme.get());
    ColorAsSecondary(*SubtitleLabel, scheme.get());
    if (scheme)
        AvatarImageView->setTintColor(scheme->PrimaryColor());
    ApplySelectionColor(scheme.get());
}

void BaseAvatarSubtitleTableViewCell::InstallConstraints()
{
    // Tying the height to the width keeps the avatar square: a width of 40 gives 40 by 40.
    ui::LayoutConstraint::activate({
        AvatarImageView->widthAnchor().constraintEqualToConstant(avatarWidth_),
        AvatarImageView->heightAnchor().constraintEqualTo(AvatarImageView->widthAnchor()),
    });
    PinToContent(*RowStack, ContentInsets());
}

} // namespace tavlo::kit
