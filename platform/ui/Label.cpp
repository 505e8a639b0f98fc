/*
 * Holds the text and its style in one TextParameters value and leaves measuring and drawing to
 * TextLayout. Setters ignore unchanged values; changes to text, font, line count or line breaking
 * go through textChanged(), which invalidates the intrinsic size as well as the drawing, while
 * colour, alignment and shrinking just redraw. drawRect() works on a copy of the parameters with
 * fittedFont() put in, so shrinking alters neither the stored font nor the intrinsic size.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

Label::Label()
{
    params_.font = Font::preferredFont(TextStyle::Body);
    params_.color = Color::label();
    setUserInteractionEnabled(false);
}

Label::Label(std::string text) : Label()
{
    setText(std::move(text));
}

void Label::textChanged()
{
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void Label::setText(std::string text)
{
    // The spans must be empty too, since plain text replaces attributed text even when the
    // characters match.
    if (text == params_.text.text && params_.text.spans.empty())
        return;
    params_.text = AttributedString{std::move(text), {}};
    textChanged();
}

void Label::setAttributedText(AttributedString text)
{
    if (text == params_.text)
        return;
    params_.text = std::move(text);
    textChanged();
}

void Label::setFont(Font font)
{
    if (font == params_.font)
        return;
    params_.font = std::move(font);
    textChanged();
}

void Label::setTextColor(Color color)
{
    // Cells set their colours again on every refresh; an unchanged label keeps its drawing.
    if (color == params_.color)
        return;
    params_.color = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (alignment == params_.alignment)
        return;
    params_.alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    if (lines == params_.numberOfLines)
        return;
    // Negative counts become 0, which means no limit.
    params_.numberOfLines = std::max(0, lines);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (mode == params_.lineBreakMode)
        return;
    params_.lineBreakMode = mode;
    textChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (adjusts == adjustsFontSize_)
        return;
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor)
{
    factor = std::clamp(factor, 0.0, 1.0);
    if (factor == minimumScaleFactor_)
        return;
    minimumScaleFactor_ = factor;
    setNeedsDisplay();
}

void Label::setPreferredMaxLayoutWidth(double width)
{
    if (width == preferredMaxLayoutWidth_)
        return;
    preferredMaxLayoutWidth_ = width;
    // This width matters to measuring alone; drawing uses the bounds, so no redraw is requested.
    invalidateIntrinsicContentSize();
}

Size Label::intrinsicContentSize() const
{
    double width = 0;
    // A single line keeps width 0, which fittedFont() also uses to get the natural width. Other
    // line counts use the preferred width or, without one, the current bounds, which is why
    // layoutSubviews() watches for width changes.
    if (params_.numberOfLines != 1)
        width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : bounds().size.width;
    return TextLayout::measure(params_, width);
}

Size Label::sizeThatFits(Size size) const
{
    return TextLayout::measure(params_, params_.numberOfLines == 1 ? 0 : size.width);
}

void Label::layoutSubviews()
{
    // Multi-line text measured against a different width than it now has: measure again.
    if (params_.numberOfLines != 1 && preferredMaxLayoutWidth_ <= 0 &&
        bounds().size.width != lastLayoutWidth_) {
        // Recorded before invalidating, so another pass at the same width does not invalidate
        // again. The initial -1 makes the first pass count as a change.
        lastLayoutWidth_ = bounds().size.width;
        invalidateIntrinsicContentSize();
    }
}

Font Label::fittedFont() const
{
    const double width = bounds().size.width;
    if (!adjustsFontSize_ || params_.numberOfLines != 1 || width <= 0)
        return params_.font;
    TextParameters p = params_;
    const double natural = TextLayout::measure(p, 0).width;
    if (natural <= width)
        return params_.font;
    // The 0.01 floor keeps the minimum above zero when the scale factor is left at 0.
    const double minimum = params_.font.pointSize() * std::max(minimumScaleFactor_, 0.01);
    // The first guess is proportional: 20 point text measuring 200 in a width of 150 starts at 15.
    double size = std::max(minimum, params_.font.pointSize() * width / natural);
    // Text does not shrink exactly in proportion; step down until it fits.
    for (int i = 0; i < 20 && size > minimum; ++i) {
        // Half-point steps, at most 20 of them, can go 10 points below the first guess but not
        // under the minimum. On reaching the minimum the loop ends without measuring, so the text
        // may still be too wide there.
        p.font = params_.font.withSize(size);
        if (TextLayout::measure(p, 0).width <= width)
            break;
        size = std::max(minimum, size - 0.5);
    }
    return params_.font.withSize(size);
}

void Label::drawRect(cairo_t* cr, Rect)
{
    TextParameters p = params_;
    p.font = fittedFont();
    const Rect b = bounds();
    const double width = b.size.width;
    // Width 0 is passed for a single line that neither shrinks nor truncates, and the bounds width
    // otherwise. Just the height of the result is used below.
    const Size needed =
        TextLayout::measure(p, p.numberOfLines == 1 && !adjustsFontSize_ &&
                                       p.lineBreakMode != LineBreakMode::ByTruncatingTail &&
                                       p.lineBreakMode != LineBreakMode::ByTruncatingHead &&
                                       p.lineBreakMode != LineBreakMode::ByTruncatingMiddle
                                   ? 0
                                   : width);
    // Centres the text vertically: a height of 20 in bounds of 50 starts 15 down. Text taller than
    // the bounds starts at the top instead, and the height passed on is cut to fit.
    const double top = b.minY() + std::max(0.0, (b.size.height - needed.height) / 2);
    TextLayout::draw(cr, p, {b.minX(), top, width, std::min(needed.height, b.size.height)});
}

} // namespace tavlo::ui
