/*
 * Shrinks the cell when a touch begins and returns it to full size when the touch ends or is
 * cancelled. Each handler calls the base class first, then AnimateTo.
 */
#include "ui/kit/views/ResizableOnTouchCollectionViewCell.h"

namespace tavlo::kit {

void ResizableOnTouchCollectionViewCell::touchesBegan(const std::vector<ui::Touch*>& touches)
{
    ui::CollectionViewCell::touchesBegan(touches);
    // Transforms are absolute, so repeated touches do not add up: a cell 200 wide shows at 190.
    AnimateTo(ui::AffineTransform::scale(kPressedScale, kPressedScale));
}

void ResizableOnTouchCollectionViewCell::touchesEnded(const std::vector<ui::Touch*>& touches)
{
    ui::CollectionViewCell::touchesEnded(touches);
    AnimateTo(ui::AffineTransform::identity());
}

void ResizableOnTouchCollectionViewCell::touchesCancelled(const std::vector<ui::Touch*>& touches)
{
    ui::CollectionViewCell::touchesCancelled(touches);
    AnimateTo(ui::AffineTransform::identity());
}

void ResizableOnTouchCollectionViewCell::AnimateTo(const ui::AffineTransform& transform)
{
    // The weak pointer keeps the animation from extending the cell's life; if the cell is gone,
    // nothing is changed.
    auto weak = weak_from_this();
    ui::View::animateWithSpring(kDuration, 0, 1.0, 0, ui::AnimationOptions::AllowUserInteraction,
                                [weak, transform] {
                                    if (auto view = weak.lock())
                                        view->setTransform(transform);
                                });
}

} // namespace tavlo::kit
