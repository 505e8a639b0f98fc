#include "ui/kit/views/ProgressRingView.h"

namespace tavlo::kit {

ProgressRingView::ProgressRingView()
{
    setBackgroundColor(std::nullopt);
}

void ProgressRingView::SetRingColor(ui::Color color)
{
    ringColor_ = color;
    setNeedsDisplay();
}

void ProgressRingView::SetProgress(double percent)
{
    progressLength_ = percent * kLengthPerPercent;
    setNeedsDisplay();
}

ui::Rect ProgressRingView::RingRect() const
{
    // Drawing happens in bounds coordinates; the frame would shift the ring by the view's own
    // position in its superview.
    return ProgressRing::ResizedRect(ResizingBehavior::AspectFit, ProgressRing::kCanvas, bounds());
}

void ProgressRingView::drawRect(cairo_t* cr, ui::Rect)
{
    ProgressRing::DrawRing(cr, ResizingBehavior::AspectFit, bounds(), ringColor_, progressLength_);
}

} // namespace tavlo::kit
