#include "app/channels/guide/EPGGridViewCell.h"

#include "app/channels/guide/GuideColors.h"
#include "app/channels/guide/GuideTimeText.h"
#include "core/models/ProgrammeModelFields.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace tavlo::channels {
namespace {

constexpr double kTitleFontSize = 13;
constexpr double kTimeFontSize = 11;
constexpr double kMinimumFontSize = 10;
constexpr double kMinimumScaleFactor = 0.6;
constexpr double kLineGap = 2;
// The title shrinks down to 10 points, never below 60 % of its size.
constexpr double kSmallestTitleScale =
    std::max(kMinimumScaleFactor, kMinimumFontSize / kTitleFontSize);

// Whether every word of `text` fits `width` at the title's size: if one does not, two lines
// would break it inside the word, and one shortened line reads better.
bool WordsFit(const std::string& text, double width)
{
    static const auto probe = [] {
        auto label = std::make_shared<ui::Label>();
        label->setFont(ui::Font::systemFont(kTitleFontSize, ui::FontWeight::Semibold));
        label->setNumberOfLines(1);
        return label;
    }();
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            probe->setText(text.substr(start, end - start));
            if (probe->intrinsicContentSize().width > width)
                return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

EPGGridViewCell::EPGGridViewCell()
{
    const auto& colors = GuideColors::Current();
    layer().setBorderWidth(1);
    layer().setBorderColor(colors.BackgroundColor);
    title_ = std::make_shared<ui::Label>();
    title_->setTextAlignment(ui::TextAlignment::Center);
    title_->setNumberOfLines(2);
    title_->setLineBreakMode(ui::LineBreakMode::ByTruncatingTail);
    title_->setAdjustsFontSizeToFitWidth(true);
    title_->setMinimumScaleFactor(kSmallestTitleScale);
    title_->setFont(ui::Font::systemFont(kTitleFontSize, ui::FontWeight::Semibold));
    time_ = std::make_shared<ui::Label>();
    time_->setTextAlignment(ui::TextAlignment::Center);
    time_->setNumberOfLines(1);
    time_->setFont(ui::Font::systemFont(kTimeFontSize));
    contentView().addSubview(title_);
    contentView().addSubview(time_);
    ApplyState();
}

void EPGGridViewCell::SetItem(std::shared_ptr<viewmodels::ProgrammeItemViewModel> item)
{
    item_ = std::move(item);
    const auto* programme = item_ ? item_->Programme().get() : nullptr;
    title_->setText(programme ? models::ProgrammeTitle(*programme).value_or("") : "");
    time_->setText(programme ? LocalTimeRangeText(programme->Start, programme->Stop) : "");
    ApplyState();
    setNeedsLayout();
}

void EPGGridViewCell::Refresh()
{
    ApplyState();
}

void EPGGridViewCell::ApplyState()
{
    const auto& colors = GuideColors::Current();
    const auto* programme = item_ ? item_->Programme().get() : nullptr;
    const bool onNow = programme && programme->IsOnNow();
    const bool ended = programme && !onNow && programme->HasEnded();
    ui::Color fill = colors.SecondaryColor;
    if (onNow)
        fill = colors.AccentColor.withAlphaComponent(0.28);
    if (isHighlighted())
        fill = colors.AccentColor.withAlphaComponent(0.5);
    contentView().setBackgroundColor(fill);
    title_->setTextColor(ended ? colors.SubtitleColor : colors.TextColor);
    time_->setTextColor(onNow ? colors.AccentColor : colors.SubtitleColor);
}

void EPGGridViewCell::prepareForReuse()
{
    ui::CollectionViewCell::prepareForReuse();
    item_.reset();
}

void EPGGridViewCell::setHighlighted(bool highlighted)
{
    ui::CollectionViewCell::setHighlighted(highlighted);
    ApplyState();
}

void EPGGridViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const ui::Rect area = contentView().bounds();
    const double width = std::max(0.0, area.size.width - 2 * kHorizontalInset);
    title_->setNumberOfLines(WordsFit(title_->text(), width) ? 2 : 1);
    const ui::Size titleSize = title_->sizeThatFits({width, area.size.height});
    const ui::Size timeSize = time_->sizeThatFits({width, area.size.height});
    // The time goes under the title when both fit; a short cell shows the title alone.
    const bool showTime = titleSize.height + kLineGap + timeSize.height <= area.size.height - 4 &&
                          width >= timeSize.width;
    time_->setHidden(!showTime);
    const double blockHeight =
        std::min(area.size.height, titleSize.height + (showTime ? kLineGap + timeSize.height : 0));
    const double top = (area.size.height - blockHeight) / 2;
    title_->setFrame({kHorizontalInset, top, width, std::min(titleSize.height, area.size.height)});
    if (showTime)
        time_->setFrame(
            {kHorizontalInset, top + titleSize.height + kLineGap, width, timeSize.height});
}

} // namespace tavlo::channels
