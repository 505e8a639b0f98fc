/*
 * Implements the scrolling behaviour that lists share, around an optional background view and an
 * optional refresh control. Each change of offset notifies the subclass, requests layout and then
 * informs the refresh control; the subclass's layout is expected to call layoutDecorations to
 * place both views again. Requests to show a rectangle are computed per axis and limited to the
 * permitted offsets before any scrolling starts.
 */
#include "platform/ui/lists/ListScrollView.h"

#include "platform/ui/Control.h"
#include "platform/ui/lists/ListKeyboard.h"
#include "platform/ui/lists/RefreshControl.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
// The offset along one axis that shows [start, end) in a viewport of `length` after `inset`.
double Aligned(double current, double start, double end, double inset, double length,
               ScrollAlignment alignment)
{
    switch (alignment) {
    case ScrollAlignment::Start:
        return start - inset;
    case ScrollAlignment::Center:
        return (start + end) / 2 - inset - length / 2;
    case ScrollAlignment::End:
        return end - inset - length;
    case ScrollAlignment::Nearest:
        // The visible span runs from current + inset for `length`. With offset 0, inset 20 and
        // length 400 it is 20 to 420, so a rectangle from 500 to 550 gives offset 550 - 20 - 400 =
        // 130. The start is tested first and wins when both ends stick out.
        if (start < current + inset)
            return start - inset;
        if (end > current + inset + length)
            return end - inset - length;
        return current;
    }
    return current;
}
} // namespace

ListScrollView::ListScrollView()
{
    setClipsToBounds(true);
}

ListScrollView::~ListScrollView() = default;

void ListScrollView::setBackgroundView(std::shared_ptr<View> view)
{
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
    }
}

void ListScrollView::setRefreshControl(std::shared_ptr<RefreshControl> control)
{
    if (refreshControl_)
        refreshControl_->removeFromSuperview();
    refreshControl_ = std::move(control);
    if (refreshControl_) {
        insertSubview(refreshControl_, 0);
        refreshControl_->attach(this);
    }
    setNeedsLayout();
}

void ListScrollView::layoutDecorations()
{
    if (backgroundView_)
        backgroundView_->setFrame(bounds());
    // Sits just above the content's origin, so it takes no room among the rows.
    if (refreshControl_)
        refreshControl_->setFrame(
            {0, -RefreshControl::kHeight, bounds().size.width, RefreshControl::kHeight});
}

void ListScrollView::scrollRectIntoView(Rect rect, ScrollAlignment vertical,
                                        ScrollAlignment horizontal, bool animated)
{
    const EdgeInsets inset = adjustedContentInset();
    const Point current = contentOffset();
    Point offset{Aligned(current.x, rect.minX(), rect.maxX(), inset.left,
                         bounds().size.width - inset.horizontal(), horizontal),
                 Aligned(current.y, rect.minY(), rect.maxY(), inset.top,
                         bounds().size.height - inset.vertical(), vertical)};
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Content smaller than the viewport can put the maximum below the minimum; the inner max keeps
    // the clamp range valid and rests such content at the minimum.
    offset.x = std::clamp(offset.x, lo.x, std::max(lo.x, hi.x));
    offset.y = std::clamp(offset.y, lo.y, std::max(lo.y, hi.y));
    // A rectangle already in place starts no scroll or animation.
    if (offset != current)
        setContentOffset(offset, animated);
}

bool ListScrollView::handleScrollingKey(const KeyEvent& event)
{
    if (ScrollListForKey(*this, event))
        return true;
    // Without a refresh control the key counts as unhandled, leaving it to the caller.
    if (refreshControl_ && IsRefreshKey(event)) {
        refreshControl_->refreshByUser();
        return true;
    }
    return false;
}

bool ListScrollView::isControlAt(Point point)
{
    // Climbs from the deepest view hit, because the click may land on a label or image inside a
    // control. The list itself ends the walk and is not tested.
    for (View* v = hitTest(point); v && v != this; v = v->superview())
        if (dynamic_cast<Control*>(v))
            return true;
    return false;
}

void ListScrollView::contentOffsetDidChange()
{
    listDidScroll();
    setNeedsLayout();
    if (refreshControl_)
        refreshControl_->scrollViewDidMove(*this);
}

} // namespace tavlo::ui
