/*
 * Paints a pill-shaped track and, over it, a second pill whose width is the stored progress times
 * the view's width. Setters store their value and ask for a redraw, with progress clamped to 0 to
 * 1 so that the fill cannot outgrow the track.
 */
#include "platform/ui/controls/ProgressView.h"

#include "platform/ui/controls/ControlDrawing.h"

#include <algorithm>

namespace tavlo::ui {

ProgressView::ProgressView()
{
    // The bar only displays a value, so it takes no input.
    setUserInteractionEnabled(false);
}

void ProgressView::setProgress(float progress)
{
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(std::optional<Color> color)
{
    progressTint_ = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(std::optional<Color> color)
{
    trackTint_ = color;
    setNeedsDisplay();
}

void ProgressView::drawRect(cairo_t* cr, Rect)
{
    const Rect b = bounds();
    const double radius = b.height() / 2;
    FillRoundedRect(cr, b, radius, trackTint_.value_or(Color::rgba8(120, 120, 128, 51)));
    Rect filled = b;
    filled.size.width = b.width() * progress_;
    // At zero progress nothing is drawn over the track. The view's tint colour is looked up on
    // each draw unless a progress tint is set.
    if (filled.width() > 0)
        FillRoundedRect(cr, filled, radius, progressTint_.value_or(tintColor()));
}

} // namespace tavlo::ui
