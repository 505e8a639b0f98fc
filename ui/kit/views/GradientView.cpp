/*
 * Fills the view with one gradient layer that is created with the view and kept for its whole
 * life. Configure changes that layer in place, and layout fits it to the bounds.
 */
#include "ui/kit/views/GradientView.h"

namespace tavlo::kit {

GradientView::GradientView()
{
    layer().addSublayer(gradient_);
}

GradientView::GradientView(std::vector<ui::Color> colors, std::optional<ui::Point> startPoint,
                           std::optional<ui::Point> endPoint, std::vector<double> locations)
    : GradientView()
{
    Configure(std::move(colors), startPoint, endPoint, std::move(locations));
}

void GradientView::Configure(std::vector<ui::Color> colors, std::optional<ui::Point> startPoint,
                             std::optional<ui::Point> endPoint, std::vector<double> locations)
{
    // Colours and locations are replaced on every call, even by empty lists, while a missing point
    // leaves the earlier one in force.
    gradient_->setColors(std::move(colors));
    gradient_->setLocations(std::move(locations));
    if (startPoint)
        gradient_->setStartPoint(*startPoint);
    if (endPoint)
        gradient_->setEndPoint(*endPoint);
}

void GradientView::layoutSubviews()
{
    View::layoutSubviews();
    gradient_->setFrame(bounds());
}

} // namespace tavlo::kit
