#pragma once

#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::kit {

// A view filled with a linear gradient (a gradient layer that follows the view's bounds).
class GradientView : public ui::View {
public:
    GradientView();
    GradientView(std::vector<ui::Color> colors, std::optional<ui::Point> startPoint,
                 std::optional<ui::Point> endPoint, std::vector<double> locations);

    // Start and end points in unit coordinates; when not given they stay as they are.
    void Configure(std::vector<ui::Color> colors, std::optional<ui::Point> startPoint,
                   std::optional<ui::Point> endPoint, std::vector<double> locations);
    ui::GradientLayer& Gradient() { return *gradient_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::GradientLayer> gradient_ = std::make_shared<ui::GradientLayer>();
};

} // namespace tavlo::kit
