#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

namespace tavlo::kit {

// A collection cell that shrinks a little while touched and springs back when released.
class ResizableOnTouchCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kPressedScale = 0.95;
    static constexpr double kDuration = 0.5;

    void touchesBegan(const std::vector<ui::Touch*>& touches) override;
    void touchesEnded(const std::vector<ui::Touch*>& touches) override;
    void touchesCancelled(const std::vector<ui::Touch*>& touches) override;

private:
    void AnimateTo(const ui::AffineTransform& transform);
};

} // namespace tavlo::kit
