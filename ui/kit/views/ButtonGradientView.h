#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::kit {

// A button on a gradient that turns flat (its first colour) while pressed.
class ButtonGradientView : public ui::Button {
public:
    // The pressed colour when the gradient has no colours.
    static constexpr ui::Color kFallbackHighlightColor = ui::Color::systemBlue();

    ButtonGradientView();
    ButtonGradientView(std::vector<ui::Color> colors, std::optional<ui::Point> startPoint,
                       std::optional<ui::Point> endPoint, std::vector<double> locations);

    // Replaces the gradient; top to bottom unless points are given.
    void Configure(std::vector<ui::Color> colors, std::optional<ui::Point> startPoint,
                   std::optional<ui::Point> endPoint, std::vector<double> locations);
    const std::shared_ptr<ui::GradientLayer>& GradientLayer() const { return gradient_; }
    const std::shared_ptr<ui::Layer>& HighlightLayer() const { return highlight_; }

    void layoutSubviews() override;

protected:
    void stateDidChange() override;

private:
    std::shared_ptr<ui::Layer> highlight_ = std::make_shared<ui::Layer>();
    std::shared_ptr<ui::GradientLayer> gradient_;
};

} // namespace tavlo::kit
