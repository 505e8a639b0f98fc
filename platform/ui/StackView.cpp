/*
 * Sizes and places a row or column of views. intrinsicContentSize adds up the natural lengths and
 * gaps, while layoutSubviews measures the same views again for the cross size it really has,
 * shares out the spare or missing length by the distribution, and then sets frames in order. Both
 * work from visibleArranged and naturalSize, so hidden views count in neither. Changes to the
 * arrangement or its settings end in arrangementChanged, which drops the cached size and asks for
 * layout.
 */
#include "platform/ui/StackView.h"

#include "platform/ui/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavlo::ui {

namespace {
// Along and Across let the layout code work in lengths and cross sizes without branching on the
// axis.
double Along(Size s, LayoutAxis a)
{
    return a == LayoutAxis::Horizontal ? s.width : s.height;
}
double Across(Size s, LayoutAxis a)
{
    return a == LayoutAxis::Horizontal ? s.height : s.width;
}
} // namespace

StackView::StackView(std::vector<std::shared_ptr<View>> arranged)
{
    for (auto& v : arranged)
        addArrangedSubview(std::move(v));
}

void StackView::addArrangedSubview(std::shared_ptr<View> view)
{
    insertArrangedSubview(std::move(view), arranged_.size());
}

void StackView::insertArrangedSubview(std::shared_ptr<View> view, std::size_t index)
{
    if (!view)
        return;
    // An already arranged view moves instead of appearing twice. The index is clamped after this
    // erase: moving one of three views to index 3 finds two left and puts it last.
    std::erase(arranged_, view);
    arranged_.insert(arranged_.begin() + std::min(index, arranged_.size()), view);
    // The stack sets the frames itself, so the view's old frame must not turn into constraints
    // that compete with them.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->setLaidOutBySuperview(true);
    if (view->superview() != this)
        addSubview(view);
    arrangementChanged();
}

void StackView::removeArrangedSubview(const View* view)
{
    auto it = std::find_if(arranged_.begin(), arranged_.end(),
                           [view](const auto& v) { return v.get() == view; });
    if (it == arranged_.end())
        return;
    (*it)->setLaidOutBySuperview(false);
    arranged_.erase(it);
    // The key is a raw pointer, so the entry has to go with the view; otherwise a later view at
    // the same address would inherit its spacing.
    customSpacing_.erase(view);
    arrangementChanged();
}

void StackView::willRemoveSubview(View* view)
{
    // Removing an arranged view from the hierarchy also stops arranging it.
    removeArrangedSubview(view);
}

void StackView::arrangementChanged()
{
    // Both calls are needed: the first lets whoever sizes the stack ask again, the second places
    // the views even if the stack's own size stays the same.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void StackView::subviewIntrinsicSizeChanged(View* view)
{
    // A new natural size moves the neighbours just as hiding does, so it takes the same path.
    hiddenSubviewChanged(view);
}

void StackView::hiddenSubviewChanged(View* view)
{
    // Subviews that are not arranged have no effect on the stack's size or frames, so their
    // changes are ignored.
    if (std::any_of(arranged_.begin(), arranged_.end(),
                    [view](auto& v) { return v.get() == view; }))
        arrangementChanged();
}

void StackView::setAxis(LayoutAxis axis)
{
    axis_ = axis;
    arrangementChanged();
}

void StackView::setSpacing(double spacing)
{
    spacing_ = spacing;
    arrangementChanged();
}

void StackView::setCustomSpacing(double spacing, const View* after)
{
    // The gap belongs to the view before it and follows that view when it moves. It has no effect
    // while that view is the last visible one.
    customSpacing_[after] = spacing;
    arrangementChanged();
}

double StackView::customSpacingAfter(const View* view) const
{
    auto it = customSpacing_.find(view);
    return it == customSpacing_.end() ? spacing_ : it->second;
}

void StackView::setDistribution(StackViewDistribution distribution)
{
    distribution_ = distribution;
    arrangementChanged();
}

void StackView::setAlignment(StackViewAlignment alignment)
{
    alignment_ = alignment;
    arrangementChanged();
}

void StackView::setLayoutMarginsRelativeArrangement(bool relative)
{
    marginsRelative_ = relative;
    arrangementChanged();
}

std::vector<View*> StackView::visibleArranged() const
{
    std::vector<View*> out;
    for (const auto& v : arranged_)
        if (!v->isHidden())
            out.push_back(v.get());
    return out;
}

// Measures one view; a crossLimit of 0 means the cross size is still open, as when the stack
// computes its own intrinsic size.
Size StackView::naturalSize(View* v, double crossLimit) const
{
    // With fill alignment the cross size is given; measure the length for it.
    Size target{0, 0};
    float h = LayoutPriority::FittingSizeLevel, vp = LayoutPriority::FittingSizeLevel;
    if (alignment_ == StackViewAlignment::Fill && crossLimit > 0) {
        if (axis_ == LayoutAxis::Horizontal) {
            target.height = crossLimit;
            // Just below required: the given cross size outweighs nearly everything, but the
            // view's own required constraints can still win without a conflict.
            vp = LayoutPriority::Required - 1;
        } else {
            target.width = crossLimit;
            h = LayoutPriority::Required - 1;
        }
    }
    Size s = const_cast<View*>(v)->systemLayoutSizeFitting(target, h, vp);
    return {std::max(0.0, s.width), std::max(0.0, s.height)};
}

Size StackView::intrinsicContentSize() const
{
    const auto views = visibleArranged();
    double along = 0, across = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const Size s = naturalSize(views[i], 0);
        along += Along(s, axis_);
        across = std::max(across, Across(s, axis_));
        if (i + 1 < views.size())
            along += customSpacingAfter(views[i]);
    }
    // Equal shares must each hold the longest view. Lengths 20, 50 and 30 with gaps of 8 give 116
    // so far; taking off the lengths leaves 16 of gaps, and 3 * 50 + 16 makes 166.
    if (distribution_ == StackViewDistribution::FillEqually && !views.empty()) {
        double largest = 0;
        for (View* v : views)
            largest = std::max(largest, Along(naturalSize(v, 0), axis_));
        along = largest * views.size() +
                (along - std::accumulate(views.begin(), views.end(), 0.0, [&](double sum, View* v) {
                     return sum + Along(naturalSize(v, 0), axis_);
                 }));
    }
    const EdgeInsets m = marginsRelative_ ? layoutMargins() : EdgeInsets{};
    if (axis_ == LayoutAxis::Horizontal)
        return {along + m.horizontal(), across + m.vertical()};
    return {across + m.horizontal(), along + m.vertical()};
}

Size StackView::sizeThatFits(Size) const
{
    // The proposed size is ignored; the stack reports its natural size whatever room is offered.
    return intrinsicContentSize();
}

void StackView::layoutSubviews()
{
    // The engine may have measured this stack before its content could be measured.
    const Size measured = intrinsicContentSize();
    if (measured != lastIntrinsic_) {
        // Stored before invalidating, so a later pass that measures the same size does not
        // invalidate again and keep layout going.
        lastIntrinsic_ = measured;
        invalidateIntrinsicContentSize();
    }
    const Rect content = marginsRelative_ ? bounds().inset(layoutMargins()) : bounds();
    const double length = Along(content.size, axis_);
    const double cross = Across(content.size, axis_);
    const auto views = visibleArranged();
    const std::size_t n = views.size();
    for (const auto& v : arranged_)
        if (v->isHidden()) // collapsed where the next view starts
            v->setFrame({content.origin,
                         axis_ == LayoutAxis::Horizontal ? Size{0, cross} : Size{cross, 0}});
    // The code below divides by n and reads the first and last sizes, so it needs at least one
    // view.
    if (n == 0)
        return;

    std::vector<Size> natural(n);
    std::vector<double> size(n), gaps(n, 0.0);
    double naturalTotal = 0, gapTotal = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Measured with the real cross size, so wrapped text in a filled column reports the height
        // it needs at that width.
        natural[i] = naturalSize(views[i], cross);
        size[i] = Along(natural[i], axis_);
        naturalTotal += size[i];
        if (i + 1 < n) {
            gaps[i] = customSpacingAfter(views[i]);
            gapTotal += gaps[i];
        }
    }
    // Negative when the views and gaps do not fit. A length of 300 with views of 100 and 80 and a
    // gap of 10 leaves 110.
    const double free = length - naturalTotal - gapTotal;

    // A view whose own constraints fix its length (an icon of a set width) neither grows nor
    // shrinks while others can.
    auto isFixed = [&](std::size_t i) {
        View* v = views[i];
        // A view the engine does not know has no constraints there to fix its length.
        if (!LayoutEngine::shared().contains(v))
            return false;
        // Offers a huge length at low priority; a view that still measures within half a point of
        // its size is held by its constraints. The comparison uses size[i], so it must run before
        // any size is changed.
        Size big = axis_ == LayoutAxis::Horizontal ? Size{1e5, 0} : Size{0, 1e5};
        const Size grown = v->systemLayoutSizeFitting(big, LayoutPriority::FittingSizeLevel,
                                                      LayoutPriority::FittingSizeLevel);
        return std::abs(Along(grown, axis_) - size[i]) < 0.5;
    };
    // Gives `amount` (positive: grow, negative: shrink) to the views by priority order.
    auto distribute = [&](double amount) {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < n; ++i)
            if (!isFixed(i))
                order.push_back(i);
        // If every view is fixed, all of them take part after all, since the length has to go
        // somewhere.
        if (order.empty()) {
            order.resize(n);
            std::iota(order.begin(), order.end(), 0);
        }
        // Growth goes entirely to the view with the lowest hugging priority; the stable sort picks
        // the earliest on a tie.
        if (amount > 0) {
            std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) {
                return views[a]->contentHuggingPriority(axis_) <
                       views[b]->contentHuggingPriority(axis_);
            });
            size[order.front()] += amount;
        } else {
            std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) {
                return views[a]->contentCompressionResistancePriority(axis_) <
                       views[b]->contentCompressionResistancePriority(axis_);
            });
            // The least resistant view shrinks to zero before the next gives anything. With amount
            // -50 and sizes 30 and 100, the first gives 30, amount becomes -20, and the second
            // ends at 80.
            for (auto i : order) {
                const double take = std::min(size[i], -amount);
                size[i] -= take;
                amount += take;
                if (amount >= 0)
                    break;
            }
        }
    };

    switch (distribution_) {
    case StackViewDistribution::Fill:
        if (free != 0)
            distribute(free);
        break;
    case StackViewDistribution::FillEqually:
        std::fill(size.begin(), size.end(), std::max(0.0, (length - gapTotal) / n));
        break;
    case StackViewDistribution::FillProportionally: {
        const double avail = std::max(0.0, length - gapTotal);
        // Natural lengths 30 and 70 in 200 available become 60 and 140. If all are zero there is
        // no ratio, so the shares are equal.
        for (std::size_t i = 0; i < n; ++i)
            size[i] = naturalTotal > 0 ? avail * size[i] / naturalTotal : avail / n;
        break;
    }
    // Spare length widens the gaps on top of their set spacing. A single view has no gap to widen
    // and keeps its natural length at the start.
    case StackViewDistribution::EqualSpacing:
        if (free < 0)
            distribute(free);
        else if (n > 1)
            for (std::size_t i = 0; i + 1 < n; ++i)
                gaps[i] += free / (n - 1);
        break;
    case StackViewDistribution::EqualCentering:
        if (free < 0) {
            distribute(free);
        } else if (n > 1) {
            // Centres evenly apart from the first view's centre to the last one's.
            const double first = size.front() / 2, last = size.back() / 2;
            // Length 300 with sizes 40, 60 and 20 gives (300 - 20 - 10) / 2 = 135 between centres,
            // hence gaps of 85 and 95.
            const double step = (length - first - last) / (n - 1);
            bool fits = true;
            // Equal centres are used only if no gap falls below its set spacing; otherwise the set
            // gaps stay and the spare length is left at the end. The tiny tolerance absorbs
            // rounding.
            for (std::size_t i = 0; i + 1 < n; ++i)
                fits = fits && step - size[i] / 2 - size[i + 1] / 2 >= gaps[i] - 1e-9;
            if (fits)
                for (std::size_t i = 0; i + 1 < n; ++i)
                    gaps[i] = step - size[i] / 2 - size[i + 1] / 2;
        }
        break;
    }

    double pos = axis_ == LayoutAxis::Horizontal ? content.minX() : content.minY();
    for (std::size_t i = 0; i < n; ++i) {
        // Without fill a view keeps its natural cross size, cut to the room there is, so offset is
        // never negative for a non-negative cross.
        double c = alignment_ == StackViewAlignment::Fill
                       ? cross
                       : std::min(cross, Across(natural[i], axis_));
        double offset = 0;
        switch (alignment_) {
        case StackViewAlignment::Center:
            offset = (cross - c) / 2;
            break;
        case StackViewAlignment::Trailing:
        case StackViewAlignment::LastBaseline:
            offset = cross - c;
            break;
        // Fill, Leading and FirstBaseline start at the leading edge; the baseline cases align
        // edges and measure no baseline.
        default:
            break;
        }
        if (axis_ == LayoutAxis::Horizontal)
            views[i]->setFrame({pos, content.minY() + offset, size[i], c});
        else
            views[i]->setFrame({content.minX() + offset, pos, c, size[i]});
        pos += size[i] + gaps[i];
    }
}

} // namespace tavlo::ui
