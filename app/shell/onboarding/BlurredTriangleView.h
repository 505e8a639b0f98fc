#pragma once

#include "app/shell/onboarding/ShapeLayerView.h"
#include "app/shell/onboarding/TriangleView.h"
#include "platform/ui/VisualEffectView.h"

#include <memory>

namespace tavlo::shell {

// A frosted triangle: a blur of what lies behind it, cut to the triangle by a shape-layer mask.
// The mask is made once and only given the new path when the view is resized.
class BlurredTriangleView : public TriangleView {
public:
    explicit BlurredTriangleView(ui::BlurEffect effect = ui::BlurEffect{ui::BlurStyle::Prominent});

    ui::VisualEffectView& Blur() const { return *blur_; }
    // The blur's mask, once the view was laid out.
    ShapeLayerView* Mask() const { return mask_.get(); }

    void updateConstraints() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::VisualEffectView> blur_;
    std::shared_ptr<ShapeLayerView> mask_;
    bool constraintsCreated_ = false;
};

} // namespace tavlo::shell
