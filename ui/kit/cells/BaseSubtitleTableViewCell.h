#pragma once

#include "ui/kit/cells/BaseMinimumHeightTableViewCell.h"

namespace tavlo::ui {
class StackView;
}

namespace tavlo::kit {

// A title over a subtitle.
class BaseSubtitleTableViewCell : public BaseMinimumHeightTableViewCell {
public:
    BaseSubtitleTableViewCell();
    std::shared_ptr<ui::Label> TitleLabel;
    std::shared_ptr<ui::Label> SubtitleLabel;
    std::shared_ptr<ui::StackView> LabelsStack;

    // Back to the plain text colour, for rows that coloured their labels themselves.
    void ResetTextColors();

protected:
    void InstallConstraints() override;
    const ColorScheme* Scheme() const { return scheme_.get(); }

private:
    std::shared_ptr<const ColorScheme> scheme_;
};

} // namespace tavlo::kit
