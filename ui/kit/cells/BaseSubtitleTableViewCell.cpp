/*
 * Stacks a title above a subtitle, 2 apart, and pins the stack rather than the labels, so a
 * subclass can append further lines without new constraints. The scheme is fetched before the
 * constructor body and kept, so subclass constructors can colour their own labels through
 * Scheme().
 */
#include "ui/kit/cells/BaseSubtitleTableViewCell.h"

#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/controllers/ColorScheme.h"
#include "ui/kit/views/KitStyle.h"

namespace tavlo::kit {

BaseSubtitleTableViewCell::BaseSubtitleTableViewCell() : scheme_(ColorScheme::Registered())
{
    LabelsStack = KitLabels::Stack(ui::LayoutAxis::Vertical, 2);
    contentView().addSubview(LabelsStack);
    TitleLabel = KitLabels::OneLine(KitStyle::TitleFont());
    SubtitleLabel = KitLabels::OneLine(KitStyle::SubtitleFont());
    LabelsStack->addArrangedSubview(TitleLabel);
    LabelsStack->addArrangedSubview(SubtitleLabel);
    ColorAsPrimary(*TitleLabel, scheme_.get());
    ColorAsSecondary(*SubtitleLabel, scheme_.get());
    ApplySelectionColor(scheme_.get());
}

void BaseSubtitleTableViewCell::ResetTextColors()
{
    // Both labels get the toolkit's label colour, even when a registered scheme coloured them
    // differently in the constructor.
    TitleLabel->setTextColor(ui::Color::label());
    SubtitleLabel->setTextColor(ui::Color::label());
}

void BaseSubtitleTableViewCell::InstallConstraints()
{
    PinToContent(*LabelsStack, ContentInsets());
}

} // namespace tavlo::kit
