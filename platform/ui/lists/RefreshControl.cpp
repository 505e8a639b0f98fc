/*
 * Turns a pull past the top of a scroll view into a refresh and draws how far the pull has come.
 * Scroll movement feeds scrollViewDidMove, which keeps the distance in pull_ and starts a refresh
 * once a drag goes far enough. Beginning adds the control's height to the top inset and ending
 * takes it off again; refreshing_ keeps the two paired, so a repeated call changes nothing.
 */
#include "platform/ui/lists/RefreshControl.h"

#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace tavlo::ui {

RefreshControl::RefreshControl()
{
    setUserInteractionEnabled(false);
}

void RefreshControl::beginRefreshing()
{
    if (refreshing_)
        return;
    refreshing_ = true;
    if (scrollView_) {
        EdgeInsets inset = scrollView_->contentInset();
        inset.top += kHeight;
        scrollView_->setContentInset(inset);
        // During a drag the finger decides the offset, so the scroll to the new top is left out.
        if (!scrollView_->isDragging())
            scrollView_->setContentOffset(scrollView_->minimumContentOffset(), true);
    }
    setNeedsDisplay();
}

void RefreshControl::endRefreshing()
{
    if (!refreshing_)
        return;
    refreshing_ = false;
    pull_ = 0;
    if (scrollView_) {
        EdgeInsets inset = scrollView_->contentInset();
        inset.top = std::max(0.0, inset.top - kHeight);
        scrollView_->setContentInset(inset);
        // Also replaces a scroll to the refresh control that may still be running.
        const Point offset = scrollView_->contentOffset();
        scrollView_->setContentOffset(
            {offset.x, std::max(offset.y, scrollView_->minimumContentOffset().y)}, true);
    }
    setNeedsDisplay();
}

void RefreshControl::refreshByUser()
{
    if (refreshing_)
        return;
    beginRefreshing();
    sendActions(ControlEvent::ValueChanged);
}

void RefreshControl::scrollViewDidMove(ScrollView& scrollView)
{
    // While refreshing, the inset contains the added kHeight, which is not part of the pull. With
    // no other inset, an offset of -80 gives a pull of 80, just enough to trigger.
    const double top = scrollView.adjustedContentInset().top - (refreshing_ ? kHeight : 0);
    pull_ = std::max(0.0, -(scrollView.contentOffset().y + top));
    setNeedsDisplay();
    if (!refreshing_ && scrollView.isDragging() && pull_ >= kTriggerDistance)
        refreshByUser();
}

void RefreshControl::drawRect(cairo_t* cr, Rect)
{
    // Twelve spokes that appear one by one as the pull grows, all of them while refreshing.
    const Rect b = bounds();
    const double progress = refreshing_ ? 1 : std::min(1.0, pull_ / kTriggerDistance);
    // A pull of 40 is half the trigger distance and draws 6 spokes.
    const int spokes = int(std::round(progress * 12));
    const Color c = Color::systemGray();
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < spokes; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 6;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, 0.35 + 0.65 * (i + 1) / 12.0);
        cairo_move_to(cr, b.midX() + 6 * std::cos(angle), b.midY() + 6 * std::sin(angle));
        cairo_line_to(cr, b.midX() + 11 * std::cos(angle), b.midY() + 11 * std::sin(angle));
        cairo_stroke(cr);
    }
}

} // namespace tavlo::ui
