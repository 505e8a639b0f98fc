#pragma once

#include "ui/kit/cells/BaseMinimumHeightTableViewCell.h"

namespace tavlo::ui {
class StackView;
}

namespace tavlo::kit {

// A form row: a label beside a description in the secondary colour.
class LabelDescriptionTableViewCell : public BaseMinimumHeightTableViewCell {
public:
    LabelDescriptionTableViewCell();
    std::shared_ptr<ui::Label> TitleLabel;
    std::shared_ptr<ui::Label> DescriptionLabel;
    std::shared_ptr<ui::StackView> RowStack;

protected:
    void InstallConstraints() override;
};

} // namespace tavlo::kit
