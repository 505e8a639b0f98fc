/*
 * Scrolls and zooms content by moving the origin of the view's bounds, which serves as the content
 * offset. Drags, wheel steps, animation frames and direct calls lead to setOffsetAndNotify, which
 * updates the bounds, frame guide, indicators and delegate together. The limits are worked out
 * afresh from content size, insets and floating views whenever an offset is clamped. Releasing a
 * drag picks a target and passes it to startScrollAnimation, which runs on a single run loop frame
 * callback. Zooming goes through applyZoom, which can change the content size, so its callers
 * clamp the offset afterwards.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Animator.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

using State = GestureRecognizerState;
using layout::Constraint;
using layout::Expression;
using Op = layout::RelationalOperator;

namespace {
constexpr double kScrollAnimationDuration = 0.3;
constexpr double kDecelerationDuration = 0.6;
// How far a flick carries, in seconds of its release velocity.
constexpr double kFlickCarry = 0.35;
constexpr double kIndicatorThickness = 3;
constexpr double kIndicatorVisibleSeconds = 0.8;
} // namespace

ScrollView::ScrollView() : ScrollView(Rect{})
{}

ScrollView::ScrollView(Rect frame) : View(frame)
{
    setClipsToBounds(true);
    contentGuide_ = std::make_shared<LayoutGuide>("contentLayoutGuide");
    // Follows the content's origin; its size is the content size unless constraints decide.
    contentGuide_->setPlacement([this](LayoutGuide& g) {
        const double weak = layout::strength::weak;
        return std::vector<Constraint>{
            Constraint(g.leftVariable(), Op::Equal, Expression(leftVariable())),
            Constraint(g.topVariable(), Op::Equal, Expression(topVariable())),
            Constraint(g.widthVariable(), Op::Equal, contentSize_.width, weak),
            Constraint(g.heightVariable(), Op::Equal, contentSize_.height, weak)};
    });
    addLayoutGuide(contentGuide_);
    frameGuide_ = std::make_shared<LayoutGuide>("frameLayoutGuide");
    frameGuide_->setPlacement([this](LayoutGuide& g) {
        // Adding the offset cancels the scroll, so views tied to this guide stay in place while
        // the content moves. The offset is captured as a number, which is why placementChanged
        // must follow each change of offset.
        const Point o = contentOffset();
        return std::vector<Constraint>{
            Constraint(g.leftVariable(), Op::Equal, Expression(leftVariable()) + o.x),
            Constraint(g.topVariable(), Op::Equal, Expression(topVariable()) + o.y),
            Constraint(g.widthVariable(), Op::Equal, Expression(widthVariable())),
            Constraint(g.heightVariable(), Op::Equal, Expression(heightVariable()))};
    });
    addLayoutGuide(frameGuide_);

    pan_ = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer&) { handlePan(); });
    pan_->setCancelsTouchesInView(true);
    addGestureRecognizer(pan_);
    pinch_ =
        std::make_shared<PinchGestureRecognizer>([this](GestureRecognizer&) { handlePinch(); });
    // Stays off until the zoom limits leave a range to pinch through.
    pinch_->setEnabled(false);
    addGestureRecognizer(pinch_);
}

ScrollView::~ScrollView()
{
    // The callback holds a plain this pointer, so it is taken off the run loop along with the
    // view.
    if (frameCallback_)
        RunLoop::main().removeFrameCallback(frameCallback_);
}

void ScrollView::notify(void (ScrollViewDelegate::*method)(ScrollView&))
{
    // The lock keeps the delegate alive for the length of the call; a delegate that is gone is
    // skipped.
    if (auto d = delegate.lock())
        ((*d).*method)(*this);
}

EdgeInsets ScrollView::adjustedContentInset() const
{
    if (adjustment_ == ContentInsetAdjustmentBehavior::Never)
        return contentInset_;
    return contentInset_ + safeAreaInsets();
}

// Works out how much of the top and bottom is hidden by the window's floating views. A scroll view
// outside a window has no cover. Covers on the same side do not add up: the deepest one counts.
EdgeInsets ScrollView::floatingCover() const
{
    EdgeInsets cover;
    auto* window = dynamic_cast<Window*>(const_cast<ScrollView*>(this)->root());
    if (!window)
        return cover;
    const Rect shown = convertRectTo(bounds(), window);
    for (View* floating : window->floatingViews()) {
        // A floating view that contains this scroll view moves with it and does not cover it.
        if (floating->isHidden() || isDescendantOf(floating))
            continue;
        const Rect f = floating->frame();
        if (f.maxX() <= shown.minX() || f.minX() >= shown.maxX() || f.maxY() <= shown.minY() ||
            f.minY() >= shown.maxY())
            continue;
        // A view over the lower half covers the end of the content, one over the upper half
        // its start.
        if (f.midY() > shown.midY())
            cover.bottom = std::max(cover.bottom, shown.maxY() - f.minY());
        else
            cover.top = std::max(cover.top, f.maxY() - shown.minY());
    }
    return cover;
}

Point ScrollView::minimumContentOffset() const
{
    const EdgeInsets in = adjustedContentInset();
    // Insets allow negative offsets: a top inset of 20 lets the content rest at y = -20, clear of
    // the covered strip.
    return {-in.left, -in.top - floatingCover().top};
}

Point ScrollView::maximumContentOffset() const
{
    const EdgeInsets in = adjustedContentInset();
    const Point lo = minimumContentOffset();
    const Size b = bounds().size;
    // With content 1000 high, a bottom inset of 20 and a view 600 high, y can reach 420. Content
    // that fits gives the minimum itself, so the axis has no room and the upper limit never falls
    // below the lower one, as std::clamp requires.
    return {std::max(lo.x, contentSize_.width + in.right - b.width),
            std::max(lo.y, contentSize_.height + in.bottom + floatingCover().bottom - b.height)};
}

Point ScrollView::clamp(Point p) const
{
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

Point ScrollView::rubberBand(Point p) const
{
    // Past an edge the content follows the finger at half the distance.
    const Point c = clamp(p);
    // Pulling to -40 with a limit of 0 shows -20. A value within the limits passes through
    // unchanged.
    auto band = [](double value, double limit) { return limit + (value - limit) / 2; };
    return {p.x == c.x ? p.x : band(p.x, c.x), p.y == c.y ? p.y : band(p.y, c.y)};
}

void ScrollView::setOffsetAndNotify(Point offset)
{
    // An unchanged offset causes no redraw, no indicator flash and no delegate call.
    if (offset == contentOffset())
        return;
    setBounds({offset, bounds().size});
    // The bounds are set first because the guide's placement reads the new offset.
    if (frameGuide_)
        frameGuide_->placementChanged();
    showIndicators();
    contentOffsetDidChange();
    notify(&ScrollViewDelegate::scrollViewDidScroll);
}

void ScrollView::setContentOffset(Point offset)
{
    stopScrollAnimation();
    setOffsetAndNotify(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    startScrollAnimation(offset, kScrollAnimationDuration, false);
}

// Replaces any running scroll animation. The target is used as given, so callers clamp it when it
// must stay within the limits.
void ScrollView::startScrollAnimation(Point to, double duration, bool deceleration)
{
    stopScrollAnimation();
    // With no distance to cover, the end message is sent at once, before this call returns, so a
    // caller waiting for it is not left hanging.
    if (to == contentOffset()) {
        if (deceleration) {
            decelerating_ = false;
            notify(&ScrollViewDelegate::scrollViewDidEndDecelerating);
        } else {
            notify(&ScrollViewDelegate::scrollViewDidEndScrollingAnimation);
        }
        return;
    }
    animation_ = Animation{contentOffset(), to, RunLoop::main().now(), duration, deceleration};
    decelerating_ = deceleration;
    std::weak_ptr<View> weak = weak_from_this();
    frameCallback_ = RunLoop::main().addFrameCallback([this, weak](double now) {
        // The weak pointer must be checked before this is used. It is empty unless the view is
        // owned by a shared_ptr, and then no frame does anything.
        if (weak.expired() || !animation_)
            return;
        // Holds the view through the delegate calls below, which could release the last outside
        // reference.
        auto keep = weak.lock();
        // A copy, because scrollViewDidScroll may set an offset, and that clears animation_ during
        // this frame.
        const Animation a = *animation_;
        // A zero or negative duration finishes on the first frame.
        const double t = a.duration > 0 ? (now - a.start) / a.duration : 1;
        const double p = TimingCurveProgress(a.deceleration ? AnimationOptions::CurveEaseOut
                                                            : AnimationOptions::CurveEaseInOut,
                                             std::nullopt, a.duration, t);
        setOffsetAndNotify(
            {a.from.x + (a.to.x - a.from.x) * p, a.from.y + (a.to.y - a.from.y) * p});
        if (t >= 1) {
            // Stops before telling the delegate, so an animation started from the end message is
            // not cancelled by this one.
            stopScrollAnimation();
            if (a.deceleration) {
                decelerating_ = false;
                notify(&ScrollViewDelegate::scrollViewDidEndDecelerating);
            } else {
                notify(&ScrollViewDelegate::scrollViewDidEndScrollingAnimation);
            }
        }
    });
}

void ScrollView::stopScrollAnimation()
{
    animation_.reset();
    if (frameCallback_) {
        RunLoop::main().removeFrameCallback(frameCallback_);
        frameCallback_ = 0;
    }
}

// Scrolls by the least distance that shows the rectangle, each axis on its own, and leaves an axis
// alone when it is already in view.
void ScrollView::scrollRectToVisible(Rect r, bool animated)
{
    const Size b = bounds().size;
    Point o = contentOffset();
    if (r.minX() < o.x)
        o.x = r.minX();
    else if (r.maxX() > o.x + b.width)
        o.x = std::min(r.minX(), r.maxX() - b.width);
    if (r.minY() < o.y)
        o.y = r.minY();
    else if (r.maxY() > o.y + b.height)
        o.y = std::min(r.minY(), r.maxY() - b.height);
    // The wanted offset may lie outside the content, so it is clamped before use.
    setContentOffset(clamp(o), animated);
}

void ScrollView::setContentSize(Size size)
{
    // layoutSubviews calls this on each pass; without the check an unchanged size would mark the
    // guide as changed every time.
    if (size == contentSize_)
        return;
    contentSize_ = size;
    contentGuide_->placementChanged();
    setNeedsDisplay();
}

void ScrollView::setContentInset(EdgeInsets inset)
{
    contentInset_ = inset;
    setNeedsDisplay();
}

void ScrollView::setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior)
{
    adjustment_ = behavior;
}

void ScrollView::safeAreaInsetsDidChange()
{
    frameGuide_->placementChanged();
}

void ScrollView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    // Covers dragging only; scrollWheel tests the flag itself, and setting an offset in code still
    // works.
    pan_->setEnabled(enabled);
}

void ScrollView::setMinimumZoomScale(double scale)
{
    // The floor keeps the scale above zero: 0 or a negative value becomes 0.001.
    minZoom_ = std::max(scale, 1e-3);
    // Equal limits leave nothing to pinch, so the recognizer is turned off.
    pinch_->setEnabled(maxZoom_ > minZoom_);
    setZoomScale(zoomScale_);
}

void ScrollView::setMaximumZoomScale(double scale)
{
    maxZoom_ = std::max(scale, 1e-3);
    pinch_->setEnabled(maxZoom_ > minZoom_);
    setZoomScale(zoomScale_);
}

// Without a delegate or a view to zoom, only the number is stored. Otherwise the view is scaled,
// placed and used as the content size before the delegate hears of it. The scale must already be
// within the limits.
void ScrollView::applyZoom(double scale)
{
    auto d = delegate.lock();
    View* target = d ? d->viewForZooming(*this) : nullptr;
    zoomScale_ = scale;
    if (!target)
        return;
    target->setTransform(AffineTransform::scale(scale, scale));
    // The zoomed view sits at the content origin and defines the content size.
    const Size s = target->bounds().size;
    // The bounds stay unscaled, so the shown size is computed here: 200 by 100 at scale 2 gives a
    // content size of 400 by 200 and a center of (200, 100).
    const Size scaled{s.width * scale, s.height * scale};
    target->setCenter({scaled.width / 2, scaled.height / 2});
    setContentSize(scaled);
    d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    scale = std::clamp(scale, minZoom_, maxZoom_);
    if (scale == zoomScale_)
        return;
    if (animated) {
        View::animate(kScrollAnimationDuration, [&] { applyZoom(scale); });
    } else {
        applyZoom(scale);
    }
    // Zooming out can leave the old offset beyond the smaller content.
    setContentOffset(clamp(contentOffset()));
}

void ScrollView::handlePan()
{
    switch (pan_->state()) {
    case State::Began:
        stopScrollAnimation();
        // Stopping the animation leaves this flag set, so a finger that catches a moving scroll
        // clears it here.
        if (decelerating_) {
            decelerating_ = false;
        }
        dragging_ = true;
        // Each Changed step works from this fixed offset and the total translation, so errors do
        // not build up from step to step.
        dragStart_ = contentOffset();
        notify(&ScrollViewDelegate::scrollViewWillBeginDragging);
        // The recognizer begins only after some movement, so that movement is applied straight
        // away.
        [[fallthrough]];
    case State::Changed: {
        const Point contentTranslation = pan_->translationInView(nullptr);
        // Content follows the finger, so the offset runs against it: from 100, a drag of 30 upward
        // gives 130.
        Point next{dragStart_.x - contentTranslation.x, dragStart_.y - contentTranslation.y};
        // Only axes with room (or forced bouncing) move.
        const Point lo = minimumContentOffset(), hi = maximumContentOffset();
        if (hi.x <= lo.x && !alwaysBounceHorizontal)
            next.x = contentOffset().x;
        if (hi.y <= lo.y && !alwaysBounceVertical)
            next.y = contentOffset().y;
        setOffsetAndNotify(bounces_ ? rubberBand(next) : clamp(next));
        break;
    }
    case State::Ended:
    case State::Cancelled: {
        dragging_ = false;
        // A cancelled drag carries no speed, so it just settles back inside the limits.
        const Point v = pan_->state() == State::Ended ? pan_->velocityInView(nullptr) : Point{};
        // Velocity in content terms runs against the finger.
        Point target =
            clamp({contentOffset().x - v.x * kFlickCarry, contentOffset().y - v.y * kFlickCarry});
        if (isPagingEnabled && bounds().size.width > 0 && bounds().size.height > 0) {
            const Size page = bounds().size;
            // Rounds to the nearest page: 460 with pages 300 wide gives 2 pages, or 600. The
            // second clamp covers a last page that is not full.
            target = clamp({std::round(target.x / page.width) * page.width,
                            std::round(target.y / page.height) * page.height});
        }
        // The delegate gets the velocity in content direction and may change the target, which is
        // why it is clamped once more below.
        if (auto d = delegate.lock())
            d->scrollViewWillEndDragging(*this, {-v.x, -v.y}, &target);
        target = clamp(target);
        // Also true for a drag released past an edge, since the clamped target differs from the
        // stretched offset; the deceleration then brings it back.
        const bool decelerate = target != contentOffset();
        if (auto d = delegate.lock())
            d->scrollViewDidEndDragging(*this, decelerate);
        if (decelerate) {
            // Sent after the end of dragging and before the animation starts, so the delegate sees
            // the phases in order.
            notify(&ScrollViewDelegate::scrollViewWillBeginDecelerating);
            startScrollAnimation(target, kDecelerationDuration, true);
        }
        break;
    }
    default:
        break;
    }
}

void ScrollView::handlePinch()
{
    auto d = delegate.lock();
    View* target = d ? d->viewForZooming(*this) : nullptr;
    if (!target)
        return;
    switch (pinch_->state()) {
    case State::Began:
        zooming_ = true;
        pinchStartScale_ = zoomScale_;
        d->scrollViewWillBeginZooming(*this, target);
        [[fallthrough]];
    case State::Changed:
        // The pinch scale is relative to the start of the gesture: from 2, a pinch of 1.5 asks for
        // 3 and stops at a maximum of 2.5.
        applyZoom(std::clamp(pinchStartScale_ * pinch_->scale(), minZoom_, maxZoom_));
        // The content size has just changed, so the old offset may no longer fit.
        setOffsetAndNotify(clamp(contentOffset()));
        break;
    case State::Ended:
    case State::Cancelled:
        zooming_ = false;
        d->scrollViewDidEndZooming(*this, target, zoomScale_);
        break;
    default:
        break;
    }
}

bool ScrollView::scrollWheel(double dx, double dy)
{
    if (!scrollEnabled_)
        return false;
    const Point next = clamp({contentOffset().x + dx, contentOffset().y + dy});
    // False tells the caller that nothing moved, as when the content is already at its edge. A
    // running animation is then left alone.
    if (next == contentOffset())
        return false;
    stopScrollAnimation();
    setOffsetAndNotify(next);
    return true;
}

void ScrollView::layoutSubviews()
{
    // Constraints on the content guide decide the content size when they exist.
    if (LayoutEngine::shared().contains(contentGuide_.get())) {
        const Size s = contentGuide_->layoutFrame().size;
        if (s.width >= 0 && s.height >= 0)
            setContentSize(s);
    }
}

void ScrollView::showIndicators()
{
    // Each scroll step pushes the deadline on, so the indicators stay visible during continuous
    // movement.
    indicatorsUntil_ = RunLoop::main().now() + kIndicatorVisibleSeconds;
    setNeedsDisplay();
    std::weak_ptr<View> weak = weak_from_this();
    // The indicators go only when the view is redrawn, so a redraw is requested for later. The
    // weak pointer keeps the timer from holding the view alive.
    Timer::scheduledTimer(kIndicatorVisibleSeconds, false, [weak](Timer&) {
        if (auto v = weak.lock())
            v->setNeedsDisplay();
    });
}

// An empty rectangle means nothing to draw: the indicator is switched off, its time has passed, or
// the content fits.
Rect ScrollView::verticalIndicatorFrame() const
{
    const Rect b = bounds();
    if (!showsVerticalScrollIndicator || RunLoop::main().now() > indicatorsUntil_ ||
        contentSize_.height <= b.height() || b.height() <= 0)
        return {};
    // The length is the visible share of the track: a view 500 high over content 2000 high gives
    // 125, and very long content still gets 20.
    const double length = std::max(20.0, b.height() * b.height() / contentSize_.height);
    const double range = std::max(1.0, contentSize_.height - b.height());
    // Clamped so the indicator stays in its track while the content is stretched past an edge. In
    // the same example, an offset of 750 out of 1500 gives 0.5.
    const double t = std::clamp(contentOffset().y / range, 0.0, 1.0);
    // Bounds move with the offset, so starting from minY keeps the indicator fixed on screen; here
    // it sits 0.5 * 375 = 187.5 below the top.
    return {b.maxX() - kIndicatorThickness - 2, b.minY() + t * (b.height() - length),
            kIndicatorThickness, length};
}

Rect ScrollView::horizontalIndicatorFrame() const
{
    const Rect b = bounds();
    if (!showsHorizontalScrollIndicator || RunLoop::main().now() > indicatorsUntil_ ||
        contentSize_.width <= b.width() || b.width() <= 0)
        return {};
    const double length = std::max(20.0, b.width() * b.width() / contentSize_.width);
    const double range = std::max(1.0, contentSize_.width - b.width());
    const double t = std::clamp(contentOffset().x / range, 0.0, 1.0);
    // The same calculation as the vertical indicator, turned on its side and set 2 points in from
    // the bottom edge.
    return {b.minX() + t * (b.width() - length), b.maxY() - kIndicatorThickness - 2, length,
            kIndicatorThickness};
}

void ScrollView::drawOverSubviews(cairo_t* cr)
{
    for (const Rect& r : {verticalIndicatorFrame(), horizontalIndicatorFrame()}) {
        if (r.isEmpty())
            continue;
        // Half the thickness as radius gives fully rounded ends.
        Path::roundedRect(r, kIndicatorThickness / 2).addTo(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
    }
}

} // namespace tavlo::ui
