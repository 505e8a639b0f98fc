/*
 * Assembles a text field, a Cancel button and a segmented scope bar into one view and passes their
 * events on as its own. The constructor does the wiring, the setters switch the optional parts on
 * and off, and layoutSubviews places them from the same flags. Cancel just raises an event here:
 * clearing the text and leaving the search are up to the listener.
 */
#include "platform/ui/controls/SearchBar.h"

#include <cairo.h>

#include <cmath>

namespace tavlo::ui {

namespace {
constexpr double kFieldHeight = 36;
constexpr double kBarHeight = 56;
constexpr double kScopeHeight = 44;
constexpr double kIconSpace = 28;
} // namespace

SearchBar::SearchBar()
    : field_(TextField::create()), cancel_(Button::create()), scopeBar_(SegmentedControl::create())
{
    field_->setBackgroundColor(Color::rgba8(118, 118, 128, 31));
    field_->layer().setCornerRadius(10);
    field_->setClearButtonMode(ViewMode::WhileEditing);
    field_->setKeyboardType(KeyboardType::WebSearch);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setPlaceholder("Search");
    // The left inset keeps the text clear of the magnifying glass, which is painted over the field
    // by drawOverSubviews.
    field_->setTextInsets(EdgeInsets{0, kIconSpace, 0, 8});
    cancel_->setTitle("Cancel");
    cancel_->setHidden(true);
    scopeBar_->setHidden(true);
    addSubview(field_);
    addSubview(cancel_);
    addSubview(scopeBar_);
    // The subscriptions are kept in members, so that they last as long as the bar whose this they
    // capture.
    textSubscription_ = field_->textChanged.Subscribe(
        [this](std::string text) { textDidChange.Raise(std::move(text)); });
    scopeSubscription_ = scopeBar_->selectionChanged.Subscribe(
        [this](int index) { selectedScopeButtonIndexDidChange.Raise(index); });
    returnSubscription_ =
        field_->returnKeyPressed.Subscribe([this] { searchButtonClicked.Raise(); });
    field_->addAction(ControlEvent::EditingDidBegin,
                      [this](Control&) { textDidBeginEditing.Raise(); });
    field_->addAction(ControlEvent::EditingDidEnd, [this](Control&) { textDidEndEditing.Raise(); });
    cancel_->addAction(ControlEvent::TouchUpInside,
                       [this](Control&) { cancelButtonClicked.Raise(); });
}

void SearchBar::setShowsCancelButton(bool shows)
{
    showsCancel_ = shows;
    cancel_->setHidden(!shows);
    setNeedsLayout();
}

void SearchBar::setScopeButtonTitles(std::vector<std::string> titles)
{
    // Only the first set of titles selects segment 0. Later sets leave the choice to the segmented
    // control, so replacing titles does not force the user back to the first scope.
    const bool first = scopeBar_->numberOfSegments() == 0;
    scopeBar_->setTitles(std::move(titles));
    if (first && scopeBar_->numberOfSegments() > 0)
        scopeBar_->setSelectedSegmentIndex(0);
    setNeedsLayout();
}

void SearchBar::setShowsScopeBar(bool shows)
{
    showsScope_ = shows;
    // A bar without segments stays hidden even when asked for. The titles are checked at this
    // call, so set them before showing the bar.
    scopeBar_->setHidden(!shows || scopeBar_->numberOfSegments() == 0);
    // The scope bar adds 44 points, taking the height from 56 to 100, so the surrounding layout
    // has to measure again.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

Size SearchBar::intrinsicContentSize() const
{
    return {kNoIntrinsicMetric, kBarHeight + (showsScope_ ? kScopeHeight : 0)};
}

void SearchBar::layoutSubviews()
{
    const Rect b = bounds();
    // right is the edge still free for the field. In a bar 320 wide it starts at 312; a Cancel
    // button 50 wide takes 262 to 312 and moves it to 254, leaving the field 246 points.
    double right = b.maxX() - 8;
    if (showsCancel_) {
        const Size size = cancel_->intrinsicContentSize();
        cancel_->setFrame({right - size.width, b.minY() + (kBarHeight - size.height) / 2,
                           size.width, size.height});
        right -= size.width + 8;
    }
    // In a very narrow bar the Cancel button can use up the whole width, so the field's width
    // stops at 0 rather than going negative.
    field_->setFrame({b.minX() + 8, b.minY() + (kBarHeight - kFieldHeight) / 2,
                      std::max(0.0, right - b.minX() - 8), kFieldHeight});
    scopeBar_->setFrame({b.minX() + 8, b.minY() + kBarHeight - 4, b.width() - 16, 32});
}

void SearchBar::drawOverSubviews(cairo_t* cr)
{
    // The magnifying glass inside the field's leading end.
    const Rect f = field_->frame();
    // The glass spans roughly 10 to 25 points from the field's left edge, inside the 28 reserved
    // by the text inset. Change the two together.
    const double cx = f.minX() + 16, cy = f.midY() - 1;
    cairo_set_source_rgba(cr, 0.24, 0.24, 0.26, 0.6);
    cairo_set_line_width(cr, 1.8);
    // Drops any leftover path, since cairo_arc would otherwise join its last point to the circle
    // with a line.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 5.5, 0, 2 * M_PI);
    cairo_move_to(cr, cx + 4, cy + 4);
    cairo_line_to(cr, cx + 8, cy + 8);
    cairo_stroke(cr);
}

} // namespace tavlo::ui
