/*
 * Draws and lays out the top bar for a pair of navigation items. setItems stores the items and
 * calls refresh, which throws away the old buttons, builds new ones and asks for layout and
 * drawing; layoutSubviews then places the buttons from both edges inwards and gives the title what
 * is left. The two title labels live as long as the bar and only change text, while buttons and
 * custom title views come and go with each refresh.
 */
#include "platform/ui/controllers/NavigationBar.h"

#include "platform/ui/Font.h"
#include "platform/ui/controllers/CairoFill.h"

#include <algorithm>

namespace tavlo::ui {

namespace {
constexpr double kSideMargin = 16;
constexpr double kItemSpacing = 14;
} // namespace

NavigationBar::NavigationBar()
{
    title_ = std::make_shared<Label>();
    title_->setFont(Font::systemFont(17, FontWeight::Semibold));
    title_->setTextAlignment(TextAlignment::Center);
    addSubview(title_);
    largeTitle_ = std::make_shared<Label>();
    largeTitle_->setFont(Font::systemFont(34, FontWeight::Bold));
    addSubview(largeTitle_);
}

BarAppearance& NavigationBar::appearance()
{
    static BarAppearance shared;
    return shared;
}

bool NavigationBar::showsLargeTitle() const
{
    if (!top_)
        return false;
    switch (top_->largeTitleDisplayMode()) {
    case LargeTitleDisplayMode::Always:
        return true;
    case LargeTitleDisplayMode::Never:
        return false;
    case LargeTitleDisplayMode::Automatic:
        return prefersLargeTitles;
    }
    return false;
}

// Leaves out the safe area, which the caller adds: 44 without the large title, 44 + 52 = 96 with
// it.
double NavigationBar::preferredHeight() const
{
    return kHeight + (showsLargeTitle() ? kLargeTitleHeight : 0);
}

// Both pointers are kept without ownership and read again by later refreshes and layouts, so the
// items must stay alive until the next call replaces them.
void NavigationBar::setItems(NavigationItem* top, NavigationItem* back)
{
    top_ = top;
    backItem_ = back;
    refresh();
}

void NavigationBar::refresh()
{
    for (auto& v : left_)
        v->removeFromSuperview();
    for (auto& v : right_)
        v->removeFromSuperview();
    left_.clear();
    right_.clear();
    if (back_)
        back_->removeFromSuperview();
    back_.reset();
    // The view may have been moved to another parent since it was shown here; the check keeps this
    // bar from pulling it out of its new place.
    if (customTitle_ && customTitle_->superview() == this)
        customTitle_->removeFromSuperview();
    customTitle_.reset();
    const Color tint = BarAppearance::resolve({}, appearance().tintColor, tintColor());
    const Color text = BarAppearance::resolve(titleColor, appearance().titleColor, Color::label());
    title_->setTextColor(text);
    // The bar's own titleColor covers both titles; without it the large title tries its class
    // default first and then falls back to the small title's colour.
    largeTitle_->setTextColor(
        BarAppearance::resolve(titleColor, appearance().largeTitleColor, text));
    if (!top_) {
        title_->setText({});
        largeTitle_->setText({});
        setNeedsLayout();
        setNeedsDisplay();
        return;
    }
    const bool large = showsLargeTitle();
    // Just one of the two labels carries the text, so the title never shows twice.
    title_->setText(large ? std::string() : top_->title());
    largeTitle_->setText(large ? top_->title() : std::string());
    // Left items of the top screen take the place of the back button, even when there is a screen
    // to go back to.
    if (backItem_ && !top_->hidesBackButton() && top_->leftBarButtonItems().empty()) {
        back_ = Button::create(ButtonType::System);
        const std::string backTitle = backItem_->backButtonTitle().value_or(
            backItem_->title().empty() ? std::string("Back") : backItem_->title());
        back_->setTitle("\u2039 " + backTitle);
        back_->titleLabel().setFont(Font::systemFont(17));
        back_->setTintColor(tint);
        back_->addAction(ControlEvent::TouchUpInside, [this](Control&) {
            if (onBack)
                onBack();
        });
        back_->sizeToFit();
        addSubview(back_);
    }
    for (auto& item : top_->leftBarButtonItems()) {
        left_.push_back(item->makeView(tint));
        addSubview(left_.back());
    }
    for (auto& item : top_->rightBarButtonItems()) {
        right_.push_back(item->makeView(tint));
        addSubview(right_.back());
    }
    // Keeping a reference in customTitle_ lets the next refresh remove this view even after top_
    // has changed to another item.
    if (auto& custom = top_->titleView()) {
        custom->removeFromSuperview();
        addSubview(custom);
        customTitle_ = custom;
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    const double top = safeAreaInsets().top;
    const double rowY = top;
    // Gives a rectangle at x = 0, centred in the 44-point row below the safe area; callers set x
    // themselves. A Button is measured anew even if it came in as a custom view.
    auto centerY = [&](View& v) {
        Size s = v.sizeThatFits({b.size.width, kHeight});
        // A custom view keeps the size it was given; the bar's own title and buttons fit their
        // current text (a pushed screen's title is often longer than the one before it).
        if (v.frame().size.width > 0 && dynamic_cast<Button*>(&v) == nullptr && &v != title_.get())
            s = v.frame().size;
        return Rect{0, rowY + (kHeight - s.height) / 2, s.width, s.height};
    };
    double leftEdge = kSideMargin - 8;
    if (back_) {
        Rect r = centerY(*back_);
        r.origin.x = leftEdge;
        back_->setFrame(r);
        leftEdge = r.maxX() + kItemSpacing;
    }
    for (auto& v : left_) {
        Rect r = centerY(*v);
        r.origin.x = leftEdge;
        v->setFrame(r);
        leftEdge = r.maxX() + kItemSpacing;
    }
    // Runs from the right edge inwards, so the first right item is the outermost. On a 375-wide
    // bar a 40-wide first item sits at 319, and the next one ends at 305.
    double rightEdge = b.size.width - kSideMargin;
    for (auto& v : right_) {
        Rect r = centerY(*v);
        r.origin.x = rightEdge - r.size.width;
        v->setFrame(r);
        rightEdge = r.minX() - kItemSpacing;
    }
    // The title stays centred on the bar while it fits between the buttons.
    const double room =
        std::max(0.0, std::min(b.size.width / 2 - leftEdge, rightEdge - b.size.width / 2));
    View* titleView = top_ && top_->titleView() ? top_->titleView().get() : title_.get();
    Rect t = centerY(*titleView);
    t.size.width = std::min(t.size.width, room * 2);
    t.origin.x = b.size.width / 2 - t.size.width / 2;
    titleView->setFrame(t);
    // refresh still gives the label its text, so an empty frame keeps it from showing behind the
    // custom view.
    if (titleView != title_.get())
        title_->setFrame({});
    largeTitle_->setFrame({kSideMargin, rowY + kHeight, b.size.width - 2 * kSideMargin,
                           showsLargeTitle() ? kLargeTitleHeight - 8 : 0});
}

void NavigationBar::drawRect(cairo_t* cr, Rect)
{
    const Rect b = bounds();
    // The background goes first, since the hairline along the bottom edge is painted over it.
    FillRect(cr, b,
             BarAppearance::resolve(barTintColor, appearance().barTintColor,
                                    BarAppearance::kDefaultBarColor));
    FillRect(cr, {0, b.size.height - 0.5, b.size.width, 0.5},
             BarAppearance::resolve({}, appearance().separatorColor,
                                    BarAppearance::kDefaultSeparatorColor));
}

} // namespace tavlo::ui
