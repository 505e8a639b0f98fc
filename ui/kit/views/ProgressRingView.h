#pragma once

#include "platform/ui/View.h"
#include "ui/kit/views/ProgressRing.h"

namespace tavlo::kit {

// A circular progress indicator for downloads: progress 0 to 100 fills the ring clockwise.
class ProgressRingView : public ui::View {
public:
    // Points of arc per percent: 100 percent covers the ring's whole circumference.
    static constexpr double kLengthPerPercent = 2.51;
    static constexpr ui::Color kDefaultRingColor = ui::Color::systemBlue();

    ProgressRingView();

    ui::Color RingColor() const { return ringColor_; }
    void SetRingColor(ui::Color color);
    void SetProgress(double percent);
    double ProgressLength() const { return progressLength_; }
    // Where the ring is drawn, in the view's own (bounds) coordinates.
    ui::Rect RingRect() const;

    void drawRect(cairo_t* cr, ui::Rect dirty) override;
    bool drawsContent() const override { return true; }

private:
    ui::Color ringColor_ = kDefaultRingColor;
    double progressLength_ = 0;
};

} // namespace tavlo::kit
