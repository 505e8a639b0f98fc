/*
 * Sizes and places a section's title by table style. configure() comes first, since
 * heightFittingWidth() and layoutSubviews() both read the style, kind and inset it stores. Those
 * two derive the text width by the same formula, so the title wraps in layout as it did when
 * measured; change them together.
 */
#include "platform/ui/lists/TableViewHeaderFooterView.h"

#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace tavlo::ui {

namespace {
constexpr double kHeaderMargin = 16;
}

TableViewHeaderFooterView::TableViewHeaderFooterView()
{
    contentView_ = std::make_shared<View>();
    addSubview(contentView_);
    textLabel_ = std::make_shared<Label>();
    textLabel_->setNumberOfLines(0);
    contentView_->addSubview(textLabel_);
}

void TableViewHeaderFooterView::configure(TableViewStyle style, HeaderFooterKind kind,
                                          double horizontalInset)
{
    style_ = style;
    kind_ = kind;
    inset_ = horizontalInset;
    if (style == TableViewStyle::Plain) {
        setBackgroundColor(Color::rgba8(242, 242, 247, 245));
        textLabel_->setFont(
            Font::systemFont(kind == HeaderFooterKind::Header ? 15 : 13, FontWeight::Semibold));
        textLabel_->setTextColor(Color::label());
    } else {
        // Drops the fill that an earlier plain configuration may have left.
        setBackgroundColor(std::nullopt);
        textLabel_->setFont(Font::systemFont(13));
        textLabel_->setTextColor(Color::rgba8(109, 109, 114));
    }
    setNeedsLayout();
}

double TableViewHeaderFooterView::heightFittingWidth(double width) const
{
    // At width 320 and inset 0 the title gets 320 - 2 * 16 = 288; a very narrow view gives 0, not
    // a negative width.
    const double textWidth = std::max(0.0, width - 2 * (kHeaderMargin + inset_));
    const double text =
        textLabel_->text().empty() ? 0 : textLabel_->sizeThatFits({textWidth, 1e6}).height;
    // An empty title takes no room here, while grouped styles below keep 35 or 20 as spacing.
    if (style_ == TableViewStyle::Plain)
        return text > 0 ? std::ceil(text + 10) : 0;
    if (kind_ == HeaderFooterKind::Header)
        return text > 0 ? std::ceil(text + 38) : 35;
    return text > 0 ? std::ceil(text + 18) : 20;
}

void TableViewHeaderFooterView::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    contentView_->setFrame(b);
    const double x = kHeaderMargin + inset_;
    const double width = std::max(0.0, b.size.width - 2 * x);
    const double text = textLabel_->sizeThatFits({width, 1e6}).height;
    double y = (b.size.height - text) / 2;
    // A grouped header's title sits 7 above the bottom edge: text 18 high measures 56, so y is 56
    // - 18 - 7 = 31.
    if (style_ != TableViewStyle::Plain)
        y = kind_ == HeaderFooterKind::Header ? b.size.height - text - 7 : 7;
    textLabel_->setFrame({x, y, width, text});
}

} // namespace tavlo::ui
