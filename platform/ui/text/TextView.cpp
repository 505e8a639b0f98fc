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
    return std::max(1.0, textRect().width());
}

Size TextView::intrinsicContentSize() const
{
    TextParameters params = displayParameters();
    if (params.text.text.empty())
        params.text.text = " ";
    const double width = bounds().width() > 0 ? wrapWidth() : 0;
    const Size text = TextLayout::measure(params, width);
    return {kNoIntrinsicMetric, text.height + inset_.vertical()};
}

} // namespace tavlo::ui
