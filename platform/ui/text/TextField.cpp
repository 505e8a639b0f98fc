/*
 * Lays out, scrolls and draws a single-line input on top of TextInput, which handles the editing
 * and paints the text. The border style, clear button mode and insets feed textRect(), and
 * scrollOffset() fits the text into that rectangle. Drawing and hit testing in the base class both
 * go through these two overrides, so a tap lands on the character shown there. The remembered
 * scroll_ is updated inside the const scrollOffset(), because each new shift starts from the last
 * one.
 */
#include "platform/ui/text/TextField.h"

#include "platform/ui/Path.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

namespace {
constexpr double kClearButtonSize = 18;
constexpr double kHorizontalPadding = 8;
} // namespace

TextField::TextField()
{
    // Makes the editor cut inserted text at a newline, so a multi-line paste cannot add a second
    // line.
    editor().singleLine = true;
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    borderStyle_ = style;
    if (style == TextBorderStyle::RoundedRect) {
        setBackgroundColor(Color::white());
        layer().setCornerRadius(5);
        layer().setBorderWidth(0.5);
        layer().setBorderColor(Color::rgba8(200, 200, 204));
    } else if (style == TextBorderStyle::Line || style == TextBorderStyle::Bezel) {
        layer().setBorderWidth(1);
        layer().setBorderColor(Color::rgba8(120, 120, 128));
    } else {
        layer().setBorderWidth(0);
    }
    setNeedsDisplay();
}

void TextField::setClearButtonMode(ViewMode mode)
{
    clearButtonMode_ = mode;
    setNeedsDisplay();
}

bool TextField::isClearButtonShown() const
{
    // An empty field has no button in any mode. text() leaves out an unfinished composition, so
    // composing into an empty field does not bring the button up.
    if (text().empty())
        return false;
    switch (clearButtonMode_) {
    case ViewMode::Never:
        return false;
    case ViewMode::WhileEditing:
        return isEditing();
    case ViewMode::UnlessEditing:
        return !isEditing();
    case ViewMode::Always:
        return true;
    }
    return false;
}

Rect TextField::clearButtonRect() const
{
    const Rect b = bounds();
    return {b.maxX() - kHorizontalPadding - kClearButtonSize, b.midY() - kClearButtonSize / 2,
            kClearButtonSize, kClearButtonSize};
}

void TextField::clear()
{
    // Deleting a full selection makes this an ordinary user edit that raises the change events,
    // whereas setText() would raise none and drop the undo history.
    editor().selectAll();
    if (editor().deleteBackward())
        userEdited();
}

void TextField::setTextInsets(std::optional<EdgeInsets> insets)
{
    textInsets_ = insets;
    setNeedsDisplay();
}

Rect TextField::textRect() const
{
    const Rect b = bounds();
    const double padding = borderStyle_ == TextBorderStyle::None ? 0 : kHorizontalPadding;
    const double left = textInsets_ ? textInsets_->left : padding;
    double right = b.maxX() - (textInsets_ ? textInsets_->right : padding);
    // Room is kept whenever the mode could show the button, even while it is hidden, so the text
    // does not shift when it appears. With bounds 200 wide at x 0 and padding 8, the button starts
    // at 174 and the text runs from 8 to 170, a width of 162.
    if (clearButtonMode_ != ViewMode::Never)
        right = std::min(right, clearButtonRect().minX() - 4);
    const double lineHeight = std::ceil(font().pointSize() * 1.25);
    return {b.minX() + left, b.midY() - lineHeight / 2, std::max(0.0, right - b.minX() - left),
            lineHeight};
}

double TextField::scrollOffset() const
{
    const Rect area = textRect();
    TextParameters params = displayParameters();
    const double width = TextLayout::measure(params, 0).width;
    if (width <= area.width() - 2) {
        // Short text sits where its alignment puts it.
        scroll_ = 0;
        // A negative offset pushes the text right. For an area of 162 and text of 100, Right gives
        // -60, so the text ends at 160 and leaves 2 for the caret; Center gives -31.
        switch (textAlignment()) {
        case TextAlignment::Right:
            return -(area.width() - 2 - width);
        case TextAlignment::Center:
            return -(area.width() - width) / 2;
        default:
            return 0;
        }
    }
    // Long text shows its start until edited, then keeps the caret in view, moving as little
    // as possible.
    if (!isEditing())
        return scroll_ = 0;
    std::size_t at = editor().caret();
    if (!editor().markedText().empty())
        at = editor().selectedRange().first + editor().markedCursor();
    const double caretX = TextLayout::caretRect(params, 0, toDisplay(at)).minX();
    // Scrolls just far enough to bring the caret back inside, with 2 units for its width. With an
    // area of 162 and the caret at 200, scroll_ goes from 0 to 40.
    if (caretX - scroll_ > area.width() - 2)
        scroll_ = caretX - area.width() + 2;
    else if (caretX < scroll_)
        scroll_ = caretX;
    // After a deletion the old scroll can be too large. If the text shrinks from 200 to 180 in an
    // area of 162, the limit drops from 40 to 20, so no gap opens at the right.
    scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, width - area.width() + 2));
    return scroll_;
}

Size TextField::intrinsicContentSize() const
{
    const double padding = borderStyle_ == TextBorderStyle::None ? 0 : 2 * kHorizontalPadding;
    TextParameters params = displayParameters();
    // An empty field is measured by its placeholder, or by a space so that there is still
    // something to measure.
    if (params.text.text.empty())
        params.text.text = placeholder().empty() ? std::string(" ") : placeholder();
    const Size text = TextLayout::measure(params, 0);
    return {text.width + padding + (clearButtonMode_ != ViewMode::Never ? kClearButtonSize + 4 : 0),
            std::max(text.height + 10, 34.0)};
}

void TextField::touchesBegan(const std::vector<Touch*>& touches)
{
    // The negative insets grow the 18 by 18 button to a 30 by 30 touch target. A hit returns
    // before the base class, which would otherwise place the caret.
    if (!touches.empty() && isClearButtonShown() &&
        clearButtonRect().inset({-6, -6, -6, -6}).contains(touches.front()->locationInView(this))) {
        becomeFirstResponder();
        clear();
        return;
    }
    TextInput::touchesBegan(touches);
}

void TextField::returnPressed()
{
    sendActions(ControlEvent::PrimaryActionTriggered);
    returnKeyPressed.Raise();
    // Both notifications above go out even when shouldReturn then refuses. A refusal skips
    // EditingDidEndOnExit and leaves the focus here.
    if (shouldReturn && !shouldReturn(*this))
        return;
    sendActions(ControlEvent::EditingDidEndOnExit);
    resignFirstResponder();
}

void TextField::didResignFirstResponder()
{
    scroll_ = 0;
    TextInput::didResignFirstResponder();
}

void TextField::drawRect(cairo_t* cr, Rect dirty)
{
    // The base class clips to textRect(), which ends left of the button, and restores the state
    // before returning, so the button has to be drawn afterwards.
    TextInput::drawRect(cr, dirty);
    if (!isClearButtonShown())
        return;
    // A grey disc with a white cross, as the system draws it.
    const Rect r = clearButtonRect();
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0.56, 0.56, 0.58, 1);
    cairo_arc(cr, r.midX(), r.midY(), r.width() / 2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1.6);
    const double d = r.width() * 0.2;
    cairo_move_to(cr, r.midX() - d, r.midY() - d);
    cairo_line_to(cr, r.midX() + d, r.midY() + d);
    cairo_move_to(cr, r.midX() + d, r.midY() - d);
    cairo_line_to(cr, r.midX() - d, r.midY() + d);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace tavlo::ui
