/*
 * Builds a row of equally wide slots, hour labels and ticks, from the guide's layout metrics, and
 * stretches it over the view at each layout. A slot's time follows from its position alone, so
 * leaving one out would shift all later ones.
 */
#include "app/channels/guide/EPGRulerView.h"

#include "app/channels/guide/EPGTickView.h"
#include "app/channels/guide/GuideColors.h"
#include "core/app/GuideLayoutMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <fmt/format.h>

namespace tavlo::channels {

EPGRulerView::EPGRulerView(base::DateTime day)
{
    const auto& colors = GuideColors::Current();
    setBackgroundColor(colors.BackgroundColor);
    setUserInteractionEnabled(false);
    // The whole day's scale is drawn once and moved as the grid scrolls.
    layer().setShouldRasterize(true);
    stack_ = std::make_shared<ui::StackView>();
    stack_->setAxis(ui::LayoutAxis::Horizontal);
    stack_->setAlignment(ui::StackViewAlignment::Fill);
    stack_->setDistribution(ui::StackViewDistribution::FillEqually);
    // The slot count follows the grid's width: a width worth 1440 minutes gives 24 labels and 72
    // ticks, 96 slots.
    const int minutes = static_cast<int>(app::GuideLayoutMetrics::TotalWidth() /
                                         app::GuideLayoutMetrics::PointsPerMinute());
    // The labels name wall-clock hours, as the programme cells are placed by wall-clock minutes.
    int hour = day.Hour();
    for (int minute = 0; minute < minutes; ++minute) {
        // Hours are tested first because every multiple of 60 is also a multiple of 15.
        if (minute % 60 == 0) {
            auto label = std::make_shared<ui::Label>(fmt::format("{:02}:00", hour % 24));
            label->setFont(ui::Font::systemFont(kLabelFontSize, ui::FontWeight::Medium));
            label->setTextColor(colors.TextColor);
            stack_->addArrangedSubview(std::move(label));
            ++hour;
        } else if (minute % kMinutesPerSlot == 0) {
            stack_->addArrangedSubview(std::make_shared<EPGTickView>());
        }
    }
    addSubview(stack_);
}

void EPGRulerView::layoutSubviews()
{
    ui::View::layoutSubviews();
    stack_->setFrame(bounds());
}

} // namespace tavlo::channels
