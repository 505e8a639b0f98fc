/*
 * Draws the triangle through a shape layer whose frame and path are set again on each layout, so
 * it follows the view's size.
 */
#include "app/shell/onboarding/TriangleView.h"

namespace tavlo::shell {

TriangleView::TriangleView(ui::Color fill)
    : shape_(std::make_shared<ui::ShapeLayer>()), stored_(fill)
{
    setBackgroundColor(ui::Color::clear());
    shape_->setFillColor(fill);
    layer().addSublayer(shape_);
}

ui::Path TriangleView::TrianglePath(ui::Rect bounds)
{
    ui::Path path;
    // y grows downwards: bounds of 20 by 10 give (10, 0), (0, 10) and (20, 10).
    path.moveTo({bounds.width() / 2, 0});
    path.lineTo({0, bounds.height()});
    path.lineTo({bounds.width(), bounds.height()});
    path.close();
    return path;
}

void TriangleView::layoutSubviews()
{
    ui::View::layoutSubviews();
    shape_->setFrame(bounds());
    shape_->setPath(TrianglePath(bounds()));
}

} // namespace tavlo::shell
