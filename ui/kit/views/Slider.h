#pragma once

#include "platform/ui/controls/Slider.h"

namespace tavlo::kit {

// A slider whose track has a settable height (0 hides the track).
class Slider : public ui::Slider {
public:
    double TrackHeight() const { return trackHeight_; }
    void SetTrackHeight(double height);
    ui::Rect trackRectForBounds(ui::Rect bounds) const override;

private:
    double trackHeight_ = 0;
};

} // namespace tavlo::kit
