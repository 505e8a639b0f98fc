/*
 * Replaces only the height of the base class's track rectangle, keeping its origin and width.
 */
#include "ui/kit/views/Slider.h"

namespace tavlo::kit {

void Slider::SetTrackHeight(double height)
{
    trackHeight_ = height;
    setNeedsDisplay();
}

ui::Rect Slider::trackRectForBounds(ui::Rect bounds) const
{
    auto track = ui::Slider::trackRectForBounds(bounds);
    track.size.height = trackHeight_;
    return track;
}

} // namespace tavlo::kit
