#include "app/channels/posters/DrawnEmptyPosterView.h"

#include "platform/ui/Label.h"
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace tavlo::channels {

namespace {

constexpr double kCornerRadius = 8;
// Posters are 2:3; the drawn one keeps that shape inside whatever room it gets, as the artwork
// beside it does (aspect fit).
constexpr double kPosterAspect = 2.0 / 3.0;
constexpr ui::Color kPosterColor = ui::Color::rgba8(72, 72, 78);
constexpr double kTextInset = 10;
constexpr double kFontSize = 15;
constexpr int kTextLines = 4;

} // namespace

DrawnEmptyPosterView::DrawnEmptyPosterView() : label_(std::make_shared<ui::Label>())
{
    label_->setFont(ui::Font::systemFont(kFontSize, ui::FontWeight::Semibold));
    label_->setTextColor(ui::Color::rgba8(235, 235, 240));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setNumberOfLines(kTextLines);
    addSubview(label_);
}

void DrawnEmptyPosterView::SetPosterText(const std::string& text)
{
    label_->setText(text);
    setNeedsLayout();
}

const std::string& DrawnEmptyPosterView::PosterText() const
{
    return label_->text();
}

ui::Rect DrawnEmptyPosterView::PosterRect() const
{
    const auto b = bounds();
    double width = b.size.width, height = b.size.height;
    if (width > height * kPosterAspect)
        width = height * kPosterAspect;
    else
        height = width / kPosterAspect;
    return {{(b.size.width - width) / 2, (b.size.height - height) / 2}, {width, height}};
}

void DrawnEmptyPosterView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const auto poster = PosterRect();
    const double width = std::max(0.0, poster.size.width - 2 * kTextInset);
    const auto fitted = label_->sizeThatFits({width, poster.size.height});
    const double height = std::min(fitted.height, poster.size.height);
    label_->setFrame(
        {{poster.origin.x + kTextInset, poster.origin.y + (poster.size.height - height) / 2},
         {width, height}});
}

void DrawnEmptyPosterView::drawRect(cairo_t* cr, ui::Rect)
{
    const auto r = PosterRect();
    const double radius = std::min(kCornerRadius, std::min(r.size.width, r.size.height) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.origin.x + r.size.width - radius, r.origin.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.origin.x + r.size.width - radius, r.origin.y + r.size.height - radius, radius,
              0, M_PI / 2);
    cairo_arc(cr, r.origin.x + radius, r.origin.y + r.size.height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.origin.x + radius, r.origin.y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, kPosterColor.red, kPosterColor.green, kPosterColor.blue,
                          kPosterColor.alpha);
    cairo_fill(cr);
}

EmptyPoster DrawnEmptyPosterView::Make()
{
    if (const auto& make = ChannelScreenServices::Current().MakeEmptyPoster)
        return make();
    auto view = std::make_shared<DrawnEmptyPosterView>();
    std::weak_ptr<DrawnEmptyPosterView> weak = view;
    return {view, [weak](const std::string& text) {
                if (auto shown = weak.lock())
                    shown->SetPosterText(text);
            }};
}

} // namespace tavlo::channels
