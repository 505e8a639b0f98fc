/*
 * Declares a ready-made cell layout whose views are public, so that owners can fill in the picture
 * and texts directly.
 */
#pragma once

#include "ui/kit/cells/BaseMinimumHeightTableViewCell.h"

namespace tavlo::ui {
class ImageView;
class StackView;
} // namespace tavlo::ui

namespace tavlo::kit {

// A square picture beside a title over a subtitle.
class BaseAvatarSubtitleTableViewCell : public BaseMinimumHeightTableViewCell {
public:
    // `avatarWidth` is also the avatar's height. It is fixed at construction, as the constraints
    // take it as a constant.
    explicit BaseAvatarSubtitleTableViewCell(double avatarWidth = 40);
    std::shared_ptr<ui::ImageView> AvatarImageView;
    std::shared_ptr<ui::Label> TitleLabel;
    std::shared_ptr<ui::Label> SubtitleLabel;
    std::shared_ptr<ui::StackView> LabelsStack;
    std::shared_ptr<ui::StackView> RowStack;
    double AvatarWidth() const { return avatarWidth_; }

protected:
    void InstallConstraints() override;

private:
    double avatarWidth_;
};

} // namespace tavlo::kit
