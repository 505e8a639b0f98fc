#include "app/channels/posters/DrawnEmptyPosterView.h"

#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace tavlo::channels {

namespace {

constexpr double kCornerRadius = 8;
constexpr double kTextInset = 10;
constexpr double kFontSize = 15;
constexpr int kTextLines = 4;

} // namespace

DrawnEmptyPosterView::DrawnEmptyPosterView() : label_(std::make_shared<ui::Label>())
{
    setBackgroundColor(ui::Color::rgba8(72, 72, 78));
    layer().setCornerRadius(kCornerRadius);
    label_->setFont(ui::Font::systemFont(kFontSize, ui::FontWeight::Semibold));
    label_->setTextColor(ui::Color::rgba8(235, 235, 240));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setNumberOfLines(kTextLines);
    addSubview(label_);
}

void DrawnEmptyPosterView::SetPosterText(const std::string& text)
{
    label_->setText(text);
    // A new text may need a different height, so the label has to be measured again.
    setNeedsLayout();
}

const std::string& DrawnEmptyPosterView::PosterText() const
{
    return label_->text();
}

void DrawnEmptyPosterView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const auto b = bounds();
    // A poster 150 wide leaves 130 for the text; one narrower than 20 gives 0, not a negative
    // width.
    const double width = std::max(0.0, b.size.width - 2 * kTextInset);
    const auto fitted = label_->sizeThatFits({width, b.size.height});
    const double height = std::min(fitted.height, b.size.height);
    // Half the spare height goes above the label: text 40 high in a poster of 200 starts at 80.
    label_->setFrame({{kTextInset, (b.size.height - height) / 2}, {width, height}});
}

EmptyPoster DrawnEmptyPosterView::Make()
{
    if (const auto& make = ChannelScreenServices::Current().MakeEmptyPoster)
        return make();
    auto view = std::make_shared<DrawnEmptyPosterView>();
    // The setter does not keep the view alive; once the view is gone, calling it does nothing.
    std::weak_ptr<DrawnEmptyPosterView> weak = view;
    return {view, [weak](const std::string& text) {
                if (auto shown = weak.lock())
                    shown->SetPosterText(text);
            }};
}

} // namespace tavlo::channels
