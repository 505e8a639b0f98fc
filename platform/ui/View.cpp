/*
 * Keeps a tree of rectangles with two sets of values: the model, which setters write and layout,
 * hit testing and point conversion read, and the presentation, which damage is measured from. A
 * setter that animates stores the new model value and hands the on-screen one to the Animator, and
 * presentationChanged then marks the old and new places for redrawing. Layout runs from the root
 * down: constraints are updated, the shared LayoutEngine is solved, and solved frames are copied
 * to the subviews before each of them lays out its own. Damage rectangles and unsatisfied layout
 * requests are found from the root, so a detached view acts as the root of its own tree.
 */
#include "platform/ui/View.h"

#include "platform/ui/Animator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/LayoutGuide.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavlo::ui {

using layout::Constraint;
using layout::Expression;
using Op = layout::RelationalOperator;

View::View() : View(Rect{})
{}

View::View(Rect frame) : frame_(frame), layer_(std::make_shared<Layer>())
{
    // The presentation starts equal to the model, so the first frame change has a real on-screen
    // value to start from.
    presentation_.frame = frame;
    // The handler holds a plain `this`, and the layer is shared and may outlive the view; the
    // destructor therefore clears it.
    layer_->setChangeHandler([this] { setNeedsDisplay(); });
}

// Subviews, guides and recognizers are shared and can outlive this view, so every plain pointer
// they hold back to it is cleared here. The engine is told about each of them, and about this view
// last, while the objects still exist.
View::~View()
{
    auto& engine = LayoutEngine::shared();
    for (auto& recognizer : recognizers_)
        recognizer->setView(nullptr);
    for (auto& s : subviews_) {
        s->superview_ = nullptr;
        engine.superviewChanged(s.get(), this);
    }
    for (auto& guide : guides_) {
        engine.itemDestroyed(guide.get());
        guide->setOwner(nullptr);
    }
    engine.itemDestroyed(this);
    layer_->setChangeHandler(nullptr);
}

// The animation starts from the presentation frame, not the old model frame, so a change made
// while an earlier one is still running carries on from where the view is on screen.
void View::setFrame(Rect frame)
{
    if (frame == frame_)
        return;
    const Rect before = presentation_.frame;
    const bool resized = frame.size != frame_.size;
    frame_ = frame;
    Animator::shared().propertyChanged(*this, AnimatedProperty::Frame, before, frame);
    // The frame feeds the engine as pins only under one of these two flags; with both off, the
    // constraints alone place the view.
    if (translatesMask_ || laidOutBySuperview_)
        LayoutEngine::shared().pinsChanged(this);
    // The safe area insets are worked out from this view's frame, so even a move without a resize
    // can change them.
    if (safeAreaGuide_)
        safeAreaGuide_->placementChanged();
    // Subviews are placed in this view's bounds coordinates, so a pure move leaves their layout
    // valid.
    if (resized)
        setNeedsLayout();
}

void View::setFrameFromEngine(Rect frame)
{
    // A solution with a NaN width or height is dropped and the view keeps its current frame.
    if (std::isnan(frame.size.width) || std::isnan(frame.size.height))
        return;
    setFrame(frame);
}

// The origin shifts the content, while a new size is applied about the centre. For example, a
// frame of {10, 10, 100, 50} given a bounds size of 60 x 30 keeps its centre (60, 35) and becomes
// {30, 20, 60, 30}.
void View::setBounds(Rect bounds)
{
    if (bounds.origin != boundsOrigin_) {
        const Point before = presentation_.boundsOrigin;
        boundsOrigin_ = bounds.origin;
        Animator::shared().propertyChanged(*this, AnimatedProperty::BoundsOrigin, before,
                                           bounds.origin);
    }
    if (bounds.size != frame_.size) {
        const Point c = center();
        setFrame({c.x - bounds.size.width / 2, c.y - bounds.size.height / 2, bounds.size.width,
                  bounds.size.height});
    }
}

void View::setCenter(Point c)
{
    setFrame({c.x - frame_.size.width / 2, c.y - frame_.size.height / 2, frame_.size.width,
              frame_.size.height});
}

void View::setTransform(const AffineTransform& t)
{
    if (t == transform_)
        return;
    const AffineTransform before = presentation_.transform;
    transform_ = t;
    Animator::shared().propertyChanged(*this, AnimatedProperty::Transform, before, t);
}

void View::setAlpha(double alpha)
{
    // Clamping comes before the comparison, so setting 1.5 on a view whose alpha is 1 counts as no
    // change.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_)
        return;
    const double before = presentation_.alpha;
    alpha_ = alpha;
    Animator::shared().propertyChanged(*this, AnimatedProperty::Alpha, before, alpha);
}

// Hiding takes effect at once, without the Animator. The same area is damaged both ways, since
// hiding uncovers what lies behind and showing covers it again.
void View::setHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    damageSelf();
    if (superview_)
        superview_->hiddenSubviewChanged(this);
}

void View::setBackgroundColor(std::optional<Color> color)
{
    if (color == backgroundColor_)
        return;
    // With no colour on screen, the start is the new colour at zero alpha, so a fade-in changes
    // only its opacity and does not pass through another hue.
    const Color before = presentation_.backgroundColor.value_or(color ? color->withAlphaComponent(0)
                                                                      : Color::clear());
    backgroundColor_ = color;
    if (!color) {
        Animator::shared().propertyChanged(*this, AnimatedProperty::BackgroundColor, before,
                                           Color::clear());
        // Emptied after the Animator call, so the presentation leaves this method with no colour
        // at all rather than with Color::clear().
        presentation_.backgroundColor.reset();
        return;
    }
    Animator::shared().propertyChanged(*this, AnimatedProperty::BackgroundColor, before, *color);
}

Color View::tintColor() const
{
    if (tintColor_)
        return *tintColor_;
    return superview_ ? superview_->tintColor() : Color::systemBlue();
}

void View::setTintColor(std::optional<Color> color)
{
    if (color == tintColor_)
        return;
    tintColor_ = color;
    notifyTintChanged();
}

// Walks down only through views that inherit the tint. A subview with its own tint stops the walk,
// because everything below it resolves tintColor() to that one or to a nearer one.
void View::notifyTintChanged()
{
    tintColorDidChange();
    setNeedsDisplay();
    for (auto& s : subviews_)
        if (!s->tintColor_)
            s->notifyTintChanged();
}

void View::setContentMode(ContentMode mode)
{
    if (mode == contentMode_)
        return;
    contentMode_ = mode;
    setNeedsDisplay();
}

// An untagged view has tag 0, so searching for 0 returns this view itself unless it was given
// another tag.
View* View::viewWithTag(int tag)
{
    if (tag_ == tag)
        return this;
    for (auto& s : subviews_)
        if (View* found = s->viewWithTag(tag))
            return found;
    return nullptr;
}

void View::addSubview(std::shared_ptr<View> view)
{
    insertSubview(std::move(view), subviews_.size());
}

// Ignores null, and refuses this view or one of its ancestors, which would close a loop in the
// tree. An index past the end means on top. Reordering within the same parent only redraws; a new
// subview also gets the hooks and requests layout.
void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    if (!view || view.get() == this || isDescendantOf(view.get()))
        return;
    if (view->superview_ == this) {
        // Moving within the same parent: just reorder.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const std::size_t old = std::size_t(it - subviews_.begin());
        subviews_.erase(it);
        // Erasing shifts later siblings down by one. Moving A to index 2 in [A, B, C] leaves [B,
        // C] and index 1, which gives [B, A, C]: A lands just before the view that was at 2.
        if (index > old)
            --index;
        subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
        view->damageSelf();
        return;
    }
    view->removeFromSuperview();
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    view->moveToSuperview(this);
    didAddSubview(view.get());
    setNeedsLayout();
}

// A sibling that is not a subview here gives the end index, so the view goes on top;
// insertSubviewAbove does the same.
void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [sibling](const auto& s) { return s.get() == sibling; });
    insertSubview(std::move(view), std::size_t(it - subviews_.begin()));
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [sibling](const auto& s) { return s.get() == sibling; });
    insertSubview(std::move(view), it == subviews_.end() ? subviews_.size()
                                                         : std::size_t(it - subviews_.begin()) + 1);
}

// The order matters. Damage and the willRemoveSubview hook come first, while the superview link is
// intact: without it the damage would land in this view's own list instead of the old root's.
void View::removeFromSuperview()
{
    View* parent = superview_;
    if (!parent)
        return;
    damageSelf();
    parent->willRemoveSubview(this);
    // The parent's list may hold the last reference, so this one keeps the view alive through the
    // erase and the calls after it.
    auto keep = shared_from_this();
    LayoutEngine::shared().detachSubtree(this);
    auto& list = parent->subviews_;
    list.erase(std::find(list.begin(), list.end(), keep));
    moveToSuperview(nullptr);
    parent->setNeedsLayout();
}

// Shared tail of adding and removing; the caller has already updated the parent's list. The link
// is set before the engine and the hooks run, so they see the new superview.
void View::moveToSuperview(View* superview)
{
    View* old = superview_;
    superview_ = superview;
    LayoutEngine::shared().superviewChanged(this, old);
    // On removal the old place was already damaged by removeFromSuperview.
    if (superview)
        damageSelf();
    // Without a tint of its own, the view may now inherit a different one.
    if (!tintColor_)
        notifyTintChanged();
    didMoveToSuperview();
}

void View::bringSubviewToFront(const View* view)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [view](const auto& s) { return s.get() == view; });
    if (it == subviews_.end())
        return;
    // Moves one element and keeps the others in order: bringing A forward in [A, B, C] gives [B,
    // C, A]. sendSubviewToBack rotates the other way, so sending C back gives [C, A, B].
    std::rotate(it, it + 1, subviews_.end());
    subviews_.back()->damageSelf();
}

void View::sendSubviewToBack(const View* view)
{
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [view](const auto& s) { return s.get() == view; });
    if (it == subviews_.end())
        return;
    std::rotate(subviews_.begin(), it, it + 1);
    subviews_.front()->damageSelf();
}

// A view counts as its own descendant, and null gives false.
bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->superview_)
        if (v == view)
            return true;
    return false;
}

View* View::root()
{
    View* v = this;
    while (v->superview_)
        v = v->superview_;
    return v;
}

void View::layoutSubviews()
{}

// Only raises a flag on this view. Nothing is scheduled here; needsLayoutInSubtree finds the flag
// by walking down from the root.
void View::setNeedsLayout()
{
    needsLayout_ = true;
}

// Lays out the whole tree from the root, not just this view, because frames here depend on the
// ancestors. After four passes it stops even if requests remain; their flags stay set for the next
// call.
void View::layoutIfNeeded()
{
    View* top = root();
    // A pass can change what containers measure (a stack learns its content's size only while
    // laying it out); repeat a few times until nothing asks for more.
    for (int pass = 0; pass < 4; ++pass) {
        top->updateConstraintsIfNeeded();
        top->layoutSubtree();
        if (!top->needsLayoutInSubtree() && !LayoutEngine::shared().isDirty())
            break;
    }
}

bool View::needsLayoutInSubtree() const
{
    if (needsLayout_)
        return true;
    for (const auto& s : subviews_)
        if (s->needsLayoutInSubtree())
            return true;
    return false;
}

// Gives the direct subviews their solved frames; one without a solution keeps its frame. A subview
// that changes size is flagged by setFrame, and since parents go before children it lays out in
// the same pass.
void View::applySolvedFrames()
{
    auto& engine = LayoutEngine::shared();
    engine.update();
    for (auto& s : subviews_)
        if (auto f = engine.solvedFrame(s.get()))
            s->setFrameFromEngine(*f);
}

void View::layoutSubtree()
{
    applySolvedFrames();
    if (needsLayout_) {
        // Cleared before the call, so a request made from inside layoutSubviews survives and
        // triggers another pass.
        needsLayout_ = false;
        layoutSubviews();
        // layoutSubviews may have changed constraints or frames, so the engine is solved again
        // before the children lay out.
        applySolvedFrames();
    }
    // A copy, because overrides may add or remove subviews during the walk; it also keeps the
    // removed ones alive until the loop ends.
    auto children = subviews_;
    for (auto& s : children)
        s->layoutSubtree();
}

void View::updateConstraints()
{}

void View::setNeedsUpdateConstraints()
{
    needsUpdateConstraints_ = true;
}

// Works from the leaves up, so a parent's updateConstraints runs after those of its subviews. The
// flag is cleared first, as in layoutSubtree.
void View::updateConstraintsIfNeeded()
{
    auto children = subviews_;
    for (auto& s : children)
        s->updateConstraintsIfNeeded();
    if (needsUpdateConstraints_) {
        needsUpdateConstraints_ = false;
        updateConstraints();
    }
}

void View::invalidateIntrinsicContentSize()
{
    LayoutEngine::shared().intrinsicSizeChanged(this);
    if (superview_) {
        superview_->setNeedsLayout();
        superview_->subviewIntrinsicSizeChanged(this);
    }
}

float View::contentHuggingPriority(LayoutAxis axis) const
{
    // Both priority arrays have two slots indexed by the axis: Horizontal is 0 and Vertical is 1.
    return hugging_[int(axis)];
}

void View::setContentHuggingPriority(float priority, LayoutAxis axis)
{
    hugging_[int(axis)] = priority;
    invalidateIntrinsicContentSize();
}

float View::contentCompressionResistancePriority(LayoutAxis axis) const
{
    return compression_[int(axis)];
}

void View::setContentCompressionResistancePriority(float priority, LayoutAxis axis)
{
    compression_[int(axis)] = priority;
    invalidateIntrinsicContentSize();
}

// Ignores the proposed size. A negative intrinsic component means there is none, and the current
// frame's size stands in for that axis.
Size View::sizeThatFits(Size) const
{
    const Size ics = intrinsicContentSize();
    return {ics.width >= 0 ? ics.width : frame_.size.width,
            ics.height >= 0 ? ics.height : frame_.size.height};
}

void View::sizeToFit()
{
    const Size s = sizeThatFits(frame_.size);
    setFrame({frame_.origin, s});
}

Size View::systemLayoutSizeFitting(Size target)
{
    return systemLayoutSizeFitting(target, LayoutPriority::FittingSizeLevel,
                                   LayoutPriority::FittingSizeLevel);
}

Size View::systemLayoutSizeFitting(Size target, float hPriority, float vPriority)
{
    if (auto size = LayoutEngine::shared().fittingSize(this, target, hPriority, vPriority))
        return *size;
    // Used when the engine has no answer. Each axis is chosen on its own: with only an intrinsic
    // height of 20, the width comes from sizeThatFits and the height is 20.
    const Size ics = intrinsicContentSize();
    const Size fits = sizeThatFits(target);
    return {ics.width >= 0 ? ics.width : fits.width, ics.height >= 0 ? ics.height : fits.height};
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates)
{
    if (translates == translatesMask_)
        return;
    translatesMask_ = translates;
    LayoutEngine::shared().pinsChanged(this);
    LayoutEngine::shared().intrinsicSizeChanged(this);
}

void View::setLaidOutBySuperview(bool laidOut)
{
    if (laidOut == laidOutBySuperview_)
        return;
    laidOutBySuperview_ = laidOut;
    LayoutEngine::shared().pinsChanged(this);
}

void View::setLayoutMargins(EdgeInsets margins)
{
    if (margins == layoutMargins_)
        return;
    layoutMargins_ = margins;
    // The guide's placement reads the margins when it is evaluated, so it has to be told. It does
    // not exist until someone asks for it.
    if (marginsGuide_)
        marginsGuide_->placementChanged();
    layoutMarginsDidChange();
    setNeedsLayout();
}

// Derives the part of the superview's unsafe edges that this frame overlaps. With a superview 800
// high, insets of 50 at the top and 30 at the bottom, and a frame at y 20 with height 100, the top
// is 50 - 20 = 30 and the bottom is 30 - 680, clipped to 0. Uses the model frame and ignores
// transforms.
EdgeInsets View::safeAreaInsets() const
{
    if (!superview_)
        return rootSafeArea_;
    const EdgeInsets s = superview_->safeAreaInsets();
    const Rect b = superview_->bounds();
    const Rect f = frame_;
    // An inset is at most the view's own extent. The inner max keeps the upper bound from falling
    // below zero, which std::clamp does not allow.
    auto clip = [](double v, double limit) { return std::clamp(v, 0.0, std::max(0.0, limit)); };
    return {clip(s.top - (f.minY() - b.minY()), f.height()),
            clip(s.left - (f.minX() - b.minX()), f.width()),
            clip(s.bottom - (b.maxY() - f.maxY()), f.height()),
            clip(s.right - (b.maxX() - f.maxX()), f.width())};
}

// These insets are read only while the view has no superview.
void View::setSafeAreaInsetsForRoot(EdgeInsets insets)
{
    if (insets == rootSafeArea_)
        return;
    rootSafeArea_ = insets;
    safeAreaChangedInSubtree();
}

void View::safeAreaChangedInSubtree()
{
    if (safeAreaGuide_)
        safeAreaGuide_->placementChanged();
    safeAreaInsetsDidChange();
    setNeedsLayout();
    for (auto& s : subviews_)
        s->safeAreaChangedInSubtree();
}

namespace {
// Ties a guide to its owner with four equalities. An owner 320 wide with insets of 8 gives a guide
// starting 8 in and 304 wide. The owner's edges are solver variables but the insets are constants,
// so the placement has to be rebuilt when the insets change.
std::vector<Constraint> InsetPlacement(LayoutGuide& guide, View& owner, EdgeInsets in)
{
    return {
        Constraint(guide.leftVariable(), Op::Equal, Expression(owner.leftVariable()) + in.left),
        Constraint(guide.topVariable(), Op::Equal, Expression(owner.topVariable()) + in.top),
        Constraint(guide.widthVariable(), Op::Equal,
                   Expression(owner.widthVariable()) - in.left - in.right),
        Constraint(guide.heightVariable(), Op::Equal,
                   Expression(owner.heightVariable()) - in.top - in.bottom),
    };
}
} // namespace

// Created on first use. guides_ owns the guide and marginsGuide_ is a plain pointer to it, taken
// before the shared pointer is moved away. safeAreaLayoutGuide works the same way.
LayoutGuide& View::layoutMarginsGuide()
{
    if (!marginsGuide_) {
        auto guide = std::make_shared<LayoutGuide>("layoutMarginsGuide");
        guide->setPlacement(
            [this](LayoutGuide& g) { return InsetPlacement(g, *this, layoutMargins_); });
        marginsGuide_ = guide.get();
        addLayoutGuide(std::move(guide));
    }
    return *marginsGuide_;
}

LayoutGuide& View::safeAreaLayoutGuide()
{
    if (!safeAreaGuide_) {
        auto guide = std::make_shared<LayoutGuide>("safeAreaLayoutGuide");
        guide->setPlacement(
            [this](LayoutGuide& g) { return InsetPlacement(g, *this, safeAreaInsets()); });
        safeAreaGuide_ = guide.get();
        addLayoutGuide(std::move(guide));
    }
    return *safeAreaGuide_;
}

// The guide must not be null.
void View::addLayoutGuide(std::shared_ptr<LayoutGuide> guide)
{
    guide->setOwner(this);
    guides_.push_back(std::move(guide));
}

void View::drawRect(cairo_t*, Rect)
{}

void View::setNeedsDisplay()
{
    damageSelf();
}

void View::setNeedsDisplayInRect(Rect rect)
{
    contentChanged();
    addDamageInRoot(rectToRoot(rect, true));
}

// Takes a point from bounds to superview coordinates, applying the transform about the centre.
// With frame {10, 10, 100, 50}, a zero bounds origin and a scale of 2, the point (0, 0) is (-50,
// -25) from the centre, becomes (-100, -50), and lands at (-40, -15).
Point View::toSuperview(Point p, bool pres) const
{
    const Rect& f = pres ? presentation_.frame : frame_;
    const Point& o = pres ? presentation_.boundsOrigin : boundsOrigin_;
    const AffineTransform& t = pres ? presentation_.transform : transform_;
    const Point half{f.size.width / 2, f.size.height / 2};
    const Point moved = t.apply(p - o - half);
    return f.origin + half + moved;
}

// Undoes toSuperview step by step in reverse order; the two must be changed together.
Point View::fromSuperview(Point p, bool pres) const
{
    const Rect& f = pres ? presentation_.frame : frame_;
    const Point& o = pres ? presentation_.boundsOrigin : boundsOrigin_;
    const AffineTransform& t = pres ? presentation_.transform : transform_;
    const Point half{f.size.width / 2, f.size.height / 2};
    Point local = p - f.origin - half;
    if (!t.isIdentity())
        local = t.inverted().apply(local);
    return local + half + o;
}

// Uses model values. The root's own frame and transform are not applied: root coordinates are the
// root's bounds coordinates.
Point View::pointToRoot(Point p) const
{
    for (const View* v = this; v->superview_; v = v->superview_)
        p = v->toSuperview(p, false);
    return p;
}

Point View::pointFromRoot(Point p) const
{
    if (!superview_)
        return p;
    return fromSuperview(superview_->pointFromRoot(p), false);
}

// Takes the bounding box again at every level, so nested rotations can give more than the tight
// box. A 100 x 100 square turned 45 degrees gives a box about 141 wide, and a parent turned
// another 45 degrees makes it 200.
Rect View::rectToRoot(Rect r, bool pres) const
{
    for (const View* v = this; v->superview_; v = v->superview_) {
        const Point corners[4] = {
            v->toSuperview({r.minX(), r.minY()}, pres), v->toSuperview({r.maxX(), r.minY()}, pres),
            v->toSuperview({r.minX(), r.maxY()}, pres), v->toSuperview({r.maxX(), r.maxY()}, pres)};
        double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const auto& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    return r;
}

// Goes through the root, so both views must be in the same tree; a null view stands for the root's
// coordinates.
Point View::convertPointTo(Point p, const View* to) const
{
    const Point inRoot = pointToRoot(p);
    return to ? to->pointFromRoot(inRoot) : inRoot;
}

Point View::convertPointFrom(Point p, const View* from) const
{
    const Point inRoot = from ? from->pointToRoot(p) : p;
    return pointFromRoot(inRoot);
}

Rect View::convertRectTo(Rect r, const View* to) const
{
    const Point a = convertPointTo(r.origin, to);
    const Point b = convertPointTo({r.maxX(), r.maxY()}, to);
    // A flip or half turn puts the second corner left of or above the first, making the raw size
    // negative, hence the standardizing.
    return Rect{a, Size{b.x - a.x, b.y - a.y}}.standardized();
}

Rect View::frameInRoot() const
{
    return rectToRoot({presentation_.boundsOrigin, presentation_.frame.size}, true);
}

// Subviews are tried last to first, so the one on top wins. A point outside this view ends the
// search before its subviews are tried, even where they stick out of it. Model geometry is used,
// so a view in mid-animation is hit at its destination.
View* View::hitTest(Point p)
{
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || !pointInside(p))
        return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* s = it->get();
        if (View* hit = s->hitTest(s->fromSuperview(p, false)))
            return hit;
    }
    return this;
}

bool View::pointInside(Point p) const
{
    return bounds().contains(p);
}

// By default touches climb the superview chain until an override handles them; at the root they
// are dropped. The other three phases do the same.
void View::touchesBegan(const std::vector<Touch*>& touches)
{
    if (superview_)
        superview_->touchesBegan(touches);
}

void View::touchesMoved(const std::vector<Touch*>& touches)
{
    if (superview_)
        superview_->touchesMoved(touches);
}

void View::touchesEnded(const std::vector<Touch*>& touches)
{
    if (superview_)
        superview_->touchesEnded(touches);
}

void View::touchesCancelled(const std::vector<Touch*>& touches)
{
    if (superview_)
        superview_->touchesCancelled(touches);
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    recognizer->setView(this);
    recognizers_.push_back(std::move(recognizer));
}

// The recognizer may be held elsewhere too, so its view pointer is cleared before it leaves the
// list.
void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [recognizer](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end())
        return;
    (*it)->setView(nullptr);
    recognizers_.erase(it);
}

// Empties the root's list as it returns it, whichever view is asked.
std::vector<Rect> View::takeDamage()
{
    return std::exchange(root()->damage_, {});
}

// Adding {5, 0, 20, 10} to {0, 0, 10, 10} and {20, 0, 10, 10} first merges into {0, 0, 25, 10},
// which now meets the second and becomes {0, 0, 30, 10}. Each merge removes an entry before
// recursing, so this ends, and it must return at once because the erase invalidates the iterator.
void View::addDamageInRoot(Rect rect)
{
    if (rect.isEmpty())
        return;
    rect = rect.standardized();
    auto& list = root()->damage_;
    // Coalesce overlapping rects so the list stays short.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->intersects(rect) || it->contains(rect)) {
            rect = it->unionWith(rect);
            list.erase(it);
            addDamageInRoot(rect);
            return;
        }
    }
    list.push_back(rect);
}

// How far drawing reaches outside the bounds. A visible shadow of radius 4 with offset (0, 3) and
// a border of 1 gives 8 + 3 + 1 = 12.
double View::damageMargin() const
{
    double margin = 0;
    if (layer_->shadowOpacity() > 0)
        margin = layer_->shadowRadius() * 2 + std::max(std::abs(layer_->shadowOffset().width),
                                                       std::abs(layer_->shadowOffset().height));
    return margin + layer_->borderWidth();
}

void View::contentChanged()
{
    ++contentVersion_;
    placementChanged();
}

void View::placementChanged()
{
    // Starts at the superview: this view's own version stays put, so a kept drawing of it remains
    // usable.
    for (View* v = superview_; v; v = v->superview_)
        ++v->contentVersion_;
}

void View::damageSelf()
{
    contentChanged();
    const double m = damageMargin();
    addDamageInRoot(frameInRoot().insetBy(-m, -m));
}

// `before` is the earlier frame in the superview's coordinates. The new value must already be in
// the presentation when this is called, since the second rectangle is read from there.
void View::presentationChanged(const Rect& before)
{
    // The renderer compares a kept drawing's size, bounds origin and background with the
    // presentation itself, so only the ancestors' drawings are out of date here.
    placementChanged();
    const double m = damageMargin();
    if (superview_)
        addDamageInRoot(superview_->rectToRoot(before, true).insetBy(-m, -m));
    else
        addDamageInRoot(Rect{{}, before.size});
    addDamageInRoot(frameInRoot().insetBy(-m, -m));
}

void View::hiddenSubviewChanged(View*)
{
    setNeedsLayout();
}

// All the animate forms end in the same Animator call; std::nullopt in the timing slot means no
// spring, and this short form uses no delay with ease-in-out.
void View::animate(double duration, const Animations& animations, Completion completion)
{
    Animator::shared().animate(duration, 0, AnimationOptions::CurveEaseInOut, std::nullopt,
                               animations, std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options,
                   const Animations& animations, Completion completion)
{
    Animator::shared().animate(duration, delay, options, std::nullopt, animations,
                               std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double dampingRatio,
                             double initialVelocity, AnimationOptions options,
                             const Animations& animations, Completion completion)
{
    Animator::shared().animate(duration, delay, options,
                               SpringTiming{dampingRatio, initialVelocity}, animations,
                               std::move(completion));
}

void View::performWithoutAnimation(const Animations& actions)
{
    Animator::shared().performWithoutAnimation(actions);
}

// Window coordinates are the root's, hence the null source view. Conversion uses model geometry,
// and `v` must belong to the touch's window; a null `v` gives the window location itself.
Point Touch::locationInView(const View* v) const
{
    return v ? v->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationInView(const View* v) const
{
    return v ? v->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

} // namespace tavlo::ui
