#pragma once

#include "ui/kit/cells/BaseMinimumHeightTableViewCell.h"

namespace tavlo::kit {

// One line of text filling the row.
class BaseSingleLabelTableViewCell : public BaseMinimumHeightTableViewCell {
public:
    BaseSingleLabelTableViewCell();
    std::shared_ptr<ui::Label> TitleLabel;

protected:
    void InstallConstraints() override;
};

} // namespace tavlo::kit
