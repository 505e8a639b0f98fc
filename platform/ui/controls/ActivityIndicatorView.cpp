/*
 * Draws a ring of eight spokes and turns it with a repeating timer. Each tick moves the phase on
 * by one spoke and asks for a redraw, and drawing derives every spoke's opacity from its distance
 * behind that phase. The timer's presence is the animating state, so starting creates it and
 * stopping drops it.
 */
#include "platform/ui/controls/ActivityIndicatorView.h"

#include "platform/ui/RunLoop.h"

#include <cairo.h>

#include <cmath>

namespace tavlo::ui {

namespace {
constexpr int kSpokes = 8;
// Seconds per step: eight steps make one full turn in 8/12, about 0.67 seconds.
constexpr double kStep = 1.0 / 12;
} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style)
{
    setUserInteractionEnabled(false);
    // Starts hidden to match hidesWhenStopped_, which is true by default while no timer exists.
    setHidden(true);
    const Size size = intrinsicContentSize();
    setFrame({0, 0, size.width, size.height});
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    if (timer_)
        timer_->invalidate();
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style)
{
    style_ = style;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(std::optional<Color> color)
{
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    if (!isAnimating())
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating()
{
    setHidden(false);
    // A second start keeps the running timer, so ticks never double up.
    if (timer_)
        return;
    // The view must already be owned by a shared_ptr here; otherwise the weak pointer is empty and
    // every tick returns early.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = Timer::scheduledTimer(kStep, true, [this, weak](Timer&) {
        if (weak.expired())
            return;
        phase_ = (phase_ + 1) % kSpokes;
        setNeedsDisplay();
    });
}

void ActivityIndicatorView::stopAnimating()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    if (hidesWhenStopped_)
        setHidden(true);
}

Size ActivityIndicatorView::intrinsicContentSize() const
{
    return style_ == ActivityIndicatorStyle::Large ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::drawRect(cairo_t* cr, Rect)
{
    const Rect b = bounds();
    const double radius = std::min(b.width(), b.height()) / 2;
    const Color c = color_.value_or(Color::systemGray());
    cairo_save(cr);
    cairo_translate(cr, b.midX(), b.midY());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, radius * 0.22);
    for (int i = 0; i < kSpokes; ++i) {
        // Spokes fade behind the brightest one, which moves clockwise.
        const int age = (phase_ - i + kSpokes) % kSpokes;
        // With phase 0, spoke 0 has age 0 and full opacity, spoke 7 has age 1 and 0.9, and spoke 1
        // has age 7 and 0.3.
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * (1.0 - age * 0.1));
        // Subtracting a quarter turn puts spoke 0 at the top.
        const double angle = i * 2 * M_PI / kSpokes - M_PI / 2;
        cairo_move_to(cr, std::cos(angle) * radius * 0.45, std::sin(angle) * radius * 0.45);
        cairo_line_to(cr, std::cos(angle) * radius * 0.9, std::sin(angle) * radius * 0.9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace tavlo::ui
