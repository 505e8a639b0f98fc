/*
 * Makes the view's shape layer, sized to the bounds the view starts with, and puts it inside the
 * view's own layer.
 */
#include "app/shell/onboarding/ShapeLayerView.h"

namespace tavlo::shell {

ShapeLayerView::ShapeLayerView(ui::Rect frame)
    : ui::View(frame), shape_(std::make_shared<ui::ShapeLayer>())
{
    shape_->setFrame(bounds());
    layer().addSublayer(shape_);
}

} // namespace tavlo::shell
