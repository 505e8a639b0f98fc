/*
 * Turns bar button items into subviews, sets them out in a row and paints the bar with a thin line
 * along its top. items_ and views_ run in parallel, with a null view standing for a space, so they
 * must be rebuilt together. Layout makes two passes: one adds up the widths, the next places the
 * views and spreads what is left over the flexible spaces.
 */
#include "platform/ui/controllers/Toolbar.h"

#include "platform/ui/controllers/CairoFill.h"

namespace tavlo::ui {

namespace {
constexpr double kSideMargin = 16;
constexpr double kItemSpacing = 20;
} // namespace

Toolbar::Toolbar() = default;

BarAppearance& Toolbar::appearance()
{
    static BarAppearance shared;
    return shared;
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items)
{
    for (auto& v : views_)
        if (v)
            v->removeFromSuperview();
    views_.clear();
    items_ = std::move(items);
    // The views are made with the tint in force during this call.
    const Color tint = BarAppearance::resolve({}, appearance().tintColor, tintColor());
    for (auto& item : items_) {
        if (item->isSpace()) {
            // The null entry keeps later views at the same index as their items.
            views_.push_back(nullptr);
            continue;
        }
        views_.push_back(item->makeView(tint));
        addSubview(views_.back());
    }
    setNeedsLayout();
}

void Toolbar::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace)
            ++flexible;
        else if (items_[i]->isSpace())
            fixed += items_[i]->width;
        else
            fixed += views_[i]->sizeThatFits(b.size).width;
        if (i > 0)
            fixed += kItemSpacing;
    }
    // At a width of 360, two buttons of 40 around one flexible space use 80 + 2 * 20 = 120, which
    // leaves 360 - 32 - 120 = 208. The second button then starts at 304 and ends at 344, the right
    // margin. When the items don't fit, zero keeps the spaces from pulling views back over each
    // other.
    const double free = std::max(0.0, b.size.width - 2 * kSideMargin - fixed);
    double x = kSideMargin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0)
            x += kItemSpacing;
        if (items_[i]->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            // The first pass counted this same item, so the divisor is at least one.
            x += free / flexible;
            continue;
        }
        if (items_[i]->isSpace()) {
            x += items_[i]->width;
            continue;
        }
        const Size s = views_[i]->sizeThatFits(b.size);
        views_[i]->setFrame({x, (kHeight - s.height) / 2, s.width, s.height});
        x += s.width;
    }
}

void Toolbar::drawRect(cairo_t* cr, Rect)
{
    const Rect b = bounds();
    FillRect(cr, b,
             BarAppearance::resolve(barTintColor, appearance().barTintColor,
                                    BarAppearance::kDefaultBarColor));
    FillRect(cr, {0, 0, b.size.width, 0.5},
             BarAppearance::resolve({}, appearance().separatorColor,
                                    BarAppearance::kDefaultSeparatorColor));
}

} // namespace tavlo::ui
