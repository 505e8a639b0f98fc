/*
 * Lays out a title and a description side by side in a horizontal stack, in the primary and
 * secondary colours. InstallConstraints pins only the stack, which arranges the two labels itself.
 */
#include "ui/kit/cells/LabelDescriptionTableViewCell.h"

#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/controllers/ColorScheme.h"
#include "ui/kit/views/KitStyle.h"

namespace tavlo::kit {

LabelDescriptionTableViewCell::LabelDescriptionTableViewCell()
{
    const auto scheme = ColorScheme::Registered();
    RowStack = KitLabels::Stack(ui::LayoutAxis::Horizontal, 4);
    contentView().addSubview(RowStack);
    TitleLabel = KitLabels::OneLine(KitStyle::TitleFont());
    DescriptionLabel = KitLabels::OneLine(KitStyle::TitleFont());
    // Right alignment sets the description against the far end of its space, away from the title.
    DescriptionLabel->setTextAlignment(ui::TextAlignment::Right);
    RowStack->addArrangedSubview(TitleLabel);
    RowStack->addArrangedSubview(DescriptionLabel);
    ColorAsPrimary(*TitleLabel, scheme.get());
    ColorAsSecondary(*DescriptionLabel, scheme.get());
    ApplySelectionColor(scheme.get());
}

void LabelDescriptionTableViewCell::InstallConstraints()
{
    PinToContent(*RowStack, {});
}

} // namespace tavlo::kit
