#pragma once

#include "ui/kit/cells/BaseSingleLabelTableViewCell.h"

namespace tavlo::catalogue {

// The detail's title and description rows: one label, styled and filled by the source.
class VodChannelLabelTableViewCell : public kit::BaseSingleLabelTableViewCell {
public:
    VodChannelLabelTableViewCell() = default;
};

} // namespace tavlo::catalogue
