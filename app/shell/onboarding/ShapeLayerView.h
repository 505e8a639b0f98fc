#pragma once

#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <memory>

namespace tavlo::shell {

// A view backed by a shape layer: what a path covers of it is drawn, the rest is empty. Used as
// a mask it keeps only what its path covers of the masked view visible.
class ShapeLayerView : public ui::View {
public:
    explicit ShapeLayerView(ui::Rect frame = {});

    // The layer a mask takes (shared, so the masked view can hold it).
    const std::shared_ptr<ui::ShapeLayer>& ShapeLayer() const { return shape_; }

private:
    std::shared_ptr<ui::ShapeLayer> shape_;
};

} // namespace tavlo::shell
