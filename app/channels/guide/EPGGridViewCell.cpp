#include "app/channels/guide/EPGGridViewCell.h"

#include "app/channels/guide/EPGTimeIndicatorView.h"
#include "app/channels/guide/GuideColors.h"
#include "app/channels/guide/GuideTimeText.h"
#include "core/models/ProgrammeModelFields.h"
#include "platform/base/Clock.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <optional>

namespace tavlo::channels {
namespace {

constexpr double kTitleFontSize = 13;
constexpr double kTimeFontSize = 11;
constexpr double kMinimumFontSize = 10;
constexpr double kMinimumScaleFactor = 0.6;
constexpr double kLineGap = 2;
// Between neighbouring programmes: one point on each side of a cell.
constexpr double kCellGap = 1;
// A programme on now lets the present-time line behind it show through its tint.
constexpr double kNowTint = 0.22;
// The keyboard's (and the last click's) programme: a light ring, never the accent of "now".
constexpr double kFocusRingWidth = 2;
constexpr double kFocusRingAlpha = 0.7;
// Beside the present-time line the text keeps this distance from it, and moves there only
// when that side is at least this wide.
constexpr double kNowLineClearance = 4;
constexpr double kNarrowestTextSide = 56;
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

// Where the present-time line crosses a programme of `width` points, or none when it is not
// on now.
std::optional<double> NowLineX(const models::ProgrammeModel& programme, double width)
{
    const auto now = base::DefaultClock()->UtcNow();
    const double span = double((programme.Stop - programme.Start).Ticks());
    if (!programme.IsOnNow(now) || span <= 0)
        return std::nullopt;
    return width * double((now - programme.Start).Ticks()) / span;
}

} // namespace

EPGGridViewCell::EPGGridViewCell()
{
    // No border of its own: the gap around the fill shows the grid's background and, at the
    // present time, the line that runs behind the programmes.
    fill_ = std::make_shared<ui::View>();
    fill_->setUserInteractionEnabled(false);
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
    contentView().addSubview(fill_);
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
    fill_->setBackgroundColor(onNow ? colors.AccentColor.withAlphaComponent(kNowTint)
                                    : colors.SecondaryColor);
    fill_->layer().setBorderWidth(isHighlighted() ? kFocusRingWidth : 0);
    fill_->layer().setBorderColor(colors.TextColor.withAlphaComponent(kFocusRingAlpha));
    title_->setTextColor(ended ? colors.SubtitleColor : colors.TextColor);
    // Times in the text colour on the tint: the accent on its own tint would not read.
    time_->setTextColor(onNow ? colors.TextColor : colors.SubtitleColor);
    setNeedsLayout();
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
    fill_->setFrame({kCellGap, kCellGap, std::max(0.0, area.size.width - 2 * kCellGap),
                     std::max(0.0, area.size.height - 2 * kCellGap)});
    // The text takes the wider side of the present-time line when that side has room, so the
    // line never runs through it; otherwise it is centred and the line passes behind it.
    double left = kHorizontalInset;
    double right = area.size.width - kHorizontalInset;
    const auto* programme = item_ ? item_->Programme().get() : nullptr;
    if (const auto lineX = programme ? NowLineX(*programme, area.size.width) : std::nullopt) {
        const double lineLeft = *lineX - kNowLineClearance;
        const double lineRight = *lineX + EPGTimeIndicatorView::kWidth + kNowLineClearance;
        const bool rightSide = right - lineRight >= lineLeft - left;
        const double side = rightSide ? right - lineRight : lineLeft - left;
        if (side >= kNarrowestTextSide) {
            if (rightSide)
                left = lineRight;
            else
                right = lineLeft;
        }
    }
    const double width = std::max(0.0, right - left);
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
    title_->setFrame({left, top, width, std::min(titleSize.height, area.size.height)});
    if (showTime)
        time_->setFrame({left, top + titleSize.height + kLineGap, width, timeSize.height});
}

} // namespace tavlo::channels
