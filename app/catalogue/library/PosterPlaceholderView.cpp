/*
 * Paints a gradient with a centred title over it, both fitted to the current bounds. Setting the
 * text requests a layout pass, which derives the label's font and frame from the view's size,
 * while drawRect paints the gradient behind the label.
 */
#include "app/catalogue/library/PosterPlaceholderView.h"

#include "platform/ui/Font.h"

#include <cairo.h>

#include <algorithm>

namespace tavlo::catalogue {

PosterPlaceholderView::PosterPlaceholderView()
{
    setBackgroundColor(ui::Color::clear());
    label_ = std::make_shared<ui::Label>();
    label_->setNumberOfLines(4);
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setTextColor(ui::Color::white().withAlphaComponent(0.85));
    label_->setFont(ui::Font::systemFont(15, ui::FontWeight::Semibold));
    addSubview(label_);
}

std::string PosterPlaceholderView::PosterText() const
{
    return label_->text();
}

void PosterPlaceholderView::SetPosterText(std::string text)
{
    label_->setText(std::move(text));
    setNeedsLayout();
}

void PosterPlaceholderView::layoutSubviews()
{
    View::layoutSubviews();
    const ui::Rect b = bounds();
    // The margin is an eighth of the width, up to 12: a width of 80 gives 10, and 96 or more gives
    // 12. The font size is a ninth, held between 11 and 18: 126 gives 14.
    const double inset = std::min(12.0, b.size.width / 8);
    // Titles stay whole words on narrow posters.
    label_->setFont(
        ui::Font::systemFont(std::clamp(b.size.width / 9, 11.0, 18.0), ui::FontWeight::Semibold));
    label_->setFrame({b.minX() + inset, b.minY() + inset, std::max(0.0, b.size.width - 2 * inset),
                      std::max(0.0, b.size.height - 2 * inset)});
}

void PosterPlaceholderView::drawRect(cairo_t* cr, ui::Rect)
{
    // Spans the whole bounds, not the dirty rectangle, so a partial redraw keeps the same ramp.
    const ui::Rect b = bounds();
    cairo_pattern_t* ramp = cairo_pattern_create_linear(b.minX(), b.minY(), b.maxX(), b.maxY());
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0.36, 0.38, 0.42);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0.20, 0.21, 0.24);
    cairo_rectangle(cr, b.minX(), b.minY(), b.size.width, b.size.height);
    cairo_set_source(cr, ramp);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so the one from creation is released
    // here.
    cairo_pattern_destroy(ramp);
}

} // namespace tavlo::catalogue
