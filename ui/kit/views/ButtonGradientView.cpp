/*
 * Keeps a gradient layer at the bottom of the button's layers and puts a flat highlight layer on
 * it while the button is pressed. Configure builds a new gradient each time, while the one
 * highlight layer is reused and moved between gradients. Layout keeps both layers at the size of
 * the bounds.
 */
#include "ui/kit/views/ButtonGradientView.h"

namespace tavlo::kit {

ButtonGradientView::ButtonGradientView() : ui::Button(ui::ButtonType::Custom)
{}

ButtonGradientView::ButtonGradientView(std::vector<ui::Color> colors,
                                       std::optional<ui::Point> startPoint,
                                       std::optional<ui::Point> endPoint,
                                       std::vector<double> locations)
    : ButtonGradientView()
{
    Configure(std::move(colors), startPoint, endPoint, std::move(locations));
}

void ButtonGradientView::Configure(std::vector<ui::Color> colors,
                                   std::optional<ui::Point> startPoint,
                                   std::optional<ui::Point> endPoint, std::vector<double> locations)
{
    if (gradient_)
        gradient_->removeFromSuperlayer();
    // Detached from the old gradient, because stateDidChange adds the highlight only when it has
    // no superlayer; left attached, it would never reach the new gradient.
    highlight_->removeFromSuperlayer();
    // The first colour must be read here, before the vector is moved into the gradient.
    highlight_->setBackgroundColor(colors.empty() ? kFallbackHighlightColor : colors.front());
    gradient_ = std::make_shared<ui::GradientLayer>();
    gradient_->setColors(std::move(colors));
    gradient_->setLocations(std::move(locations));
    gradient_->setStartPoint(startPoint.value_or(ui::Point{0.5, 0.0}));
    gradient_->setEndPoint(endPoint.value_or(ui::Point{0.5, 1.0}));
    gradient_->setFrame({{0, 0}, bounds().size});
    layer().insertSublayer(gradient_, 0);
    // Puts the highlight back at once if the button is being pressed during the change.
    stateDidChange();
}

void ButtonGradientView::stateDidChange()
{
    // The flat pressed look sits on the gradient, added at most once.
    if (isHighlighted()) {
        if (gradient_ && !highlight_->superlayer())
            gradient_->addSublayer(highlight_);
    } else if (highlight_->superlayer()) {
        highlight_->removeFromSuperlayer();
    }
    ui::Button::stateDidChange();
}

void ButtonGradientView::layoutSubviews()
{
    ui::Button::layoutSubviews();
    const ui::Rect area{{0, 0}, bounds().size};
    if (gradient_)
        gradient_->setFrame(area);
    highlight_->setFrame(area);
}

} // namespace tavlo::kit
