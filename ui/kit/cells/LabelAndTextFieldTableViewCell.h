#pragma once

#include "ui/kit/cells/BaseMinimumHeightTableViewCell.h"

namespace tavlo::ui {
class StackView;
class TextField;
} // namespace tavlo::ui

namespace tavlo::kit {

// A form row: a label beside a borderless text field.
class LabelAndTextFieldTableViewCell : public BaseMinimumHeightTableViewCell {
public:
    LabelAndTextFieldTableViewCell();
    std::shared_ptr<ui::Label> TitleLabel;
    std::shared_ptr<ui::TextField> TextField;
    std::shared_ptr<ui::StackView> RowStack;

protected:
    void InstallConstraints() override;
};

} // namespace tavlo::kit
