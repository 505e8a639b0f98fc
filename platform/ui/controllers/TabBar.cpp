/*
 * Draws a row of tabs with cairo and turns taps into tab indices. Hit testing and drawing both
 * take their geometry from frameForItem, so a tab is tapped where it is drawn. A tap changes
 * nothing here: it goes out through onSelect, and the highlight moves when the owner calls
 * setSelectedIndex. The setters store their value and ask for a redraw.
 */
#include "platform/ui/controllers/TabBar.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Path.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/controllers/CairoFill.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
const Color kUnselected = Color::rgba8(142, 142, 147);
constexpr double kMaxItemWidth = 220;
} // namespace

TabBar::TabBar()
{
    addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
        if (g.state() != kGestureRecognized)
            return;
        const int index = indexAt(g.locationInView(this));
        if (index >= 0 && onSelect)
            onSelect(index);
    }));
}

BarAppearance& TabBar::appearance()
{
    static BarAppearance shared;
    return shared;
}

void TabBar::setItems(std::vector<TabBarItem> items)
{
    items_ = std::move(items);
    setNeedsDisplay();
}

void TabBar::setSelectedIndex(int index)
{
    selected_ = index;
    setNeedsDisplay();
}

// Tabs share the width equally up to the limit, and the group is centred. Three tabs in a width of
// 1000 get 220 each and start at (1000 - 660) / 2 = 170; in a width of 360 they get 120 each and
// start at 0.
Rect TabBar::frameForItem(int index) const
{
    // An empty bar would otherwise divide by a count of zero.
    if (items_.empty())
        return {};
    const double count = double(items_.size());
    const double width = std::min(kMaxItemWidth, bounds().size.width / count);
    const double start = (bounds().size.width - width * count) / 2;
    return {start + width * index, 0, width, kHeight};
}

// A point beside a centred group, or below kHeight in a bar made taller for the safe area, belongs
// to no tab and gives -1.
int TabBar::indexAt(Point p) const
{
    for (int i = 0; i < int(items_.size()); ++i)
        if (frameForItem(i).contains(p))
            return i;
    return -1;
}

void TabBar::drawRect(cairo_t* cr, Rect)
{
    const Rect b = bounds();
    FillRect(cr, b,
             BarAppearance::resolve(barTintColor, appearance().barTintColor,
                                    BarAppearance::kDefaultBarColor));
    FillRect(cr, {0, 0, b.size.width, 0.5},
             BarAppearance::resolve({}, appearance().separatorColor,
                                    BarAppearance::kDefaultSeparatorColor));
    const Color tint = BarAppearance::resolve({}, appearance().tintColor, tintColor());
    const Color idle = unselectedItemTintColor.value_or(kUnselected);
    for (int i = 0; i < int(items_.size()); ++i) {
        const auto& item = items_[i];
        const Rect f = frameForItem(i);
        const Color color = i == selected_ ? tint : idle;
        // A selected tab without an image of its own for that state keeps the normal one, and the
        // tint alone marks it.
        auto image = i == selected_ && item.selectedImage ? item.selectedImage : item.image;
        if (image) {
            const Rect iconRect{f.midX() - 13, 6, 26, 26};
            const Rect drawn =
                ImageView::contentRect(ContentMode::ScaleAspectFit, image->size(), iconRect);
            DrawImage(cr, *image, drawn, color);
        } else {
            // A tab without an image gets a ring in its place; 6.2832 is a full turn in radians.
            cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
            cairo_arc(cr, f.midX(), 18, 9, 0, 6.2832);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        TextParameters params;
        params.text.text = item.title;
        params.font = Font::systemFont(10, FontWeight::Medium);
        params.color = color;
        params.alignment = TextAlignment::Center;
        TextLayout::draw(cr, params, {f.origin.x + 2, 35, f.size.width - 4, 14});
        if (item.badgeValue) {
            // The width grows by 7 for each byte of text but stays at least the height: one
            // character gives 15, raised to 18, which with radius 9 is a circle, and two give 22.
            const Rect badge{f.midX() + 6, 2,
                             std::max(18.0, 8.0 + 7.0 * double(item.badgeValue->size())), 18};
            Path::roundedRect(badge, 9).addTo(cr);
            const Color red = Color::systemRed();
            cairo_set_source_rgba(cr, red.red, red.green, red.blue, 1);
            cairo_fill(cr);
            TextParameters badgeText;
            badgeText.text.text = *item.badgeValue;
            badgeText.font = Font::systemFont(12, FontWeight::Semibold);
            badgeText.color = Color::white();
            badgeText.alignment = TextAlignment::Center;
            TextLayout::draw(cr, badgeText, badge.offsetBy(0, 1));
        }
    }
}

} // namespace tavlo::ui
