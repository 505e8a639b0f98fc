/*
 * Draws a blur cut to a triangle: the blur view fills this view, and each layout pass fits a
 * shape-layer mask on the blur to the current bounds.
 */
#include "app/shell/onboarding/BlurredTriangleView.h"

#include "platform/ui/LayoutConstraint.h"

namespace tavlo::shell {

BlurredTriangleView::BlurredTriangleView(ui::BlurEffect effect)
    // The blur gives the triangle its look; the shape under it stays empty.
    : TriangleView(ui::Color::clear()), blur_(std::make_shared<ui::VisualEffectView>(effect))
{
    blur_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Input goes to what holds the blur, not to the blur itself.
    blur_->setUserInteractionEnabled(false);
    addSubview(blur_);
    setNeedsUpdateConstraints();
}

void BlurredTriangleView::updateConstraints()
{
    TriangleView::updateConstraints();
    // Later passes must not add the four edge constraints again.
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    ui::LayoutConstraint::activate({
        blur_->topAnchor().constraintEqualTo(topAnchor()),
        blur_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        blur_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        blur_->trailingAnchor().constraintEqualTo(trailingAnchor()),
    });
}

void BlurredTriangleView::layoutSubviews()
{
    TriangleView::layoutSubviews();
    // Makes a mask on the first layout, and again if the blur's layer no longer carries this one.
    if (!mask_ || blur_->layer().mask() != mask_->ShapeLayer()) {
        mask_ = std::make_shared<ShapeLayerView>(bounds());
        blur_->layer().setMask(mask_->ShapeLayer());
    }
    mask_->setFrame(bounds());
    mask_->ShapeLayer()->setFrame(bounds());
    // The path is computed from the bounds, so it has to be set anew after each resize.
    mask_->ShapeLayer()->setPath(TrianglePath(bounds()));
}

} // namespace tavlo::shell
