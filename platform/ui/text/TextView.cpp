/*
 * Measures wrapped text to give the view a height and a vertical scroll position. Both start from
 * displayParameters(); the scrolling code then compares the text height with textRect(), the
 * bounds less inset_. verticalScrollOffset() is const yet updates offsetY_ and the last followed
 * caret and text, so calling it has an effect.
 */
#include "platform/ui/text/TextView.h"

#include <algorithm>

namespace tavlo::ui {

TextView::TextView()
{
    setBackgroundColor(Color::white());
}

void TextView::setTextContainerInset(EdgeInsets inset)
{
    inset_ = inset;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    if (!editable)
        resignFirstResponder();
}

Rect TextView::textRect() const
{
    return bounds().inset(inset_);
}

double TextView::wrapWidth() const
{
    // Never below 1, even when the insets use up the whole width.
    return std::max(1.0, textRect().width());
}

Size TextView::intrinsicContentSize() const
{
    TextParameters params = displayParameters();
    // An empty view is one line high. Appended, not assigned: GCC 12 misreads the assignment of
    // a literal as an overlapping copy.
    if (params.text.text.empty())
        params.text.text.push_back(' ');
    // Without bounds, wrapWidth() would answer 1 and wrap the text absurdly narrow, so 0 is passed
    // instead.
    const double width = bounds().width() > 0 ? wrapWidth() : 0;
    const Size text = TextLayout::measure(params, width);
    return {kNoIntrinsicMetric, text.height + inset_.vertical()};
}

double TextView::limit() const
{
    TextParameters params = displayParameters();
    const double height = TextLayout::measure(params, wrapWidth()).height;
    // Text 300 high in a rectangle 120 high can scroll by 180; text that fits gives 0.
    return std::max(0.0, height - textRect().height());
}

double TextView::verticalScrollOffset() const
{
    const double most = limit();
    if (most <= 0)
        return offsetY_ = 0;
    // Follows the caret only after it or the text changed, otherwise a wheel scroll would jump
    // back on the next call. With 100 visible and the caret's bottom at 130, an offset of 0
    // becomes 30.
    if (editor().caret() != followedCaret_ || editor().text() != followedText_) {
        followedCaret_ = editor().caret();
        followedText_ = editor().text();
        const Rect caret = caretInText();
        const double visible = textRect().height();
        if (caret.maxY() - offsetY_ > visible)
            offsetY_ = caret.maxY() - visible;
        else if (caret.minY() < offsetY_)
            offsetY_ = caret.minY();
    }
    return offsetY_ = std::clamp(offsetY_, 0.0, most);
}

bool TextView::scrollWheel(double, double dy)
{
    const double most = limit();
    if (most <= 0)
        return false;
    verticalScrollOffset(); // settle the caret-following first
    offsetY_ = std::clamp(offsetY_ + dy, 0.0, most);
    setNeedsDisplay();
    return true;
}

} // namespace tavlo::ui
