/*
 * Keeps one small centred label along the lower edge of a refresh control, and holds the text and
 * colour last set for the getters.
 */
#include "app/channels/live/TitledRefreshControl.h"

#include "platform/ui/Label.h"

namespace tavlo::channels {

namespace {

constexpr double kTitleHeight = 16;
constexpr double kTitleFontSize = 11;

} // namespace

TitledRefreshControl::TitledRefreshControl() : label_(std::make_shared<ui::Label>())
{
    label_->setFont(ui::Font::systemFont(kTitleFontSize));
    label_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(label_);
}

void TitledRefreshControl::SetAttributedTitle(std::string text, ui::Color color)
{
    text_ = std::move(text);
    color_ = color;
    // Reads text_ because the parameter has been moved from.
    label_->setText(text_);
    label_->setTextColor(color_);
}

void TitledRefreshControl::layoutSubviews()
{
    ui::RefreshControl::layoutSubviews();
    const auto b = bounds();
    // Bounds 60 points high put the 16-point line at y 44, flush with the lower edge.
    label_->setFrame({{0, b.size.height - kTitleHeight}, {b.size.width, kTitleHeight}});
}

} // namespace tavlo::channels
