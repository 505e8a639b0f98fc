/*
 * Builds a row with one label in the primary colour. The constructor puts the label into the
 * content view, which InstallConstraints relies on when it pins the label by the content insets.
 */
#include "ui/kit/cells/BaseSingleLabelTableViewCell.h"

#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/controllers/ColorScheme.h"
#include "ui/kit/views/KitStyle.h"

namespace tavlo::kit {

BaseSingleLabelTableViewCell::BaseSingleLabelTableViewCell()
{
    const auto scheme = ColorScheme::Registered();
    TitleLabel = KitLabels::OneLine(KitStyle::SingleLineFont());
    contentView().addSubview(TitleLabel);
    ColorAsPrimary(*TitleLabel, scheme.get());
    ApplySelectionColor(scheme.get());
}

void BaseSingleLabelTableViewCell::InstallConstraints()
{
    PinToContent(*TitleLabel, ContentInsets());
}

} // namespace tavlo::kit
