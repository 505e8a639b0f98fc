/*
 * Holds a progress value and two optional colours for a bar that takes part in layout with a fixed
 * height of 4 points and no width of its own. The drawing reads this state directly, so whatever
 * changes it must also request a redraw.
 */
#pragma once

#include "platform/ui/View.h"

#include <optional>

namespace tavlo::ui {

// A thin bar that fills from the leading edge as progress goes from 0 to 1.
class ProgressView : public View {
public:
    ProgressView();
    float progress() const { return progress_; }
    void setProgress(float progress);
    std::optional<Color> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<Color> color);
    std::optional<Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> color);

    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, 4}; }
    void drawRect(cairo_t* cr, Rect dirty) override;
    bool drawsContent() const override { return true; }
    // The fill may be using the inherited tint, so a change of that tint has to repaint the bar.
    void tintColorDidChange() override { setNeedsDisplay(); }

private:
    float progress_ = 0;
    // An empty optional means the default: the view's tint for the fill, a translucent grey for
    // the track.
    std::optional<Color> progressTint_, trackTint_;
};

} // namespace tavlo::ui
