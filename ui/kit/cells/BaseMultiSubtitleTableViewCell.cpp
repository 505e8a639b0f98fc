/*
 * Adds one more single-line label beneath the title and subtitle that the base constructor has
 * already stacked, coloured from the scheme the base holds.
 */
#include "ui/kit/cells/BaseMultiSubtitleTableViewCell.h"

#include "ui/kit/cells/KitLabels.h"
#include "ui/kit/views/KitStyle.h"

namespace tavlo::kit {

BaseMultiSubtitleTableViewCell::BaseMultiSubtitleTableViewCell()
{
    DetailLabel = KitLabels::OneLine(KitStyle::SingleLineFont());
    LabelsStack->addArrangedSubview(DetailLabel);
    ColorAsSecondary(*DetailLabel, Scheme());
    ApplySelectionColor(Scheme());
}

} // namespace tavlo::kit
