#pragma once

#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"
#include "platform/ui/View.h"

#include <memory>

namespace tavlo::shell {

// An isosceles triangle filling the view, drawn by a shape layer: apex at the top centre, base
// along the bottom edge. Rotating the view turns the apex towards what a card points at. The
// fill is fixed when the view is made, so a colour set later does not repaint an existing
// triangle.
class TriangleView : public ui::View {
public:
    explicit TriangleView(ui::Color fill);

    // The triangle of `bounds`.
    static ui::Path TrianglePath(ui::Rect bounds);

    ui::Color FillColor() const { return shape_->fillColor().value_or(ui::Color::clear()); }
    // Stored for whoever asks; the triangle keeps the fill it was made with.
    void SetColor(ui::Color color) { stored_ = color; }
    const ui::Color& StoredColor() const { return stored_; }
    const ui::ShapeLayer& Shape() const { return *shape_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ShapeLayer> shape_;
    ui::Color stored_;
};

} // namespace tavlo::shell
