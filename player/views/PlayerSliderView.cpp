/*
 * Lays out a slider with two time labels and turns a playback position into their texts. The
 * constructor fixes only sizes; positions come from one of the two Apply methods, so an owner must
 * call one before the controls have a place. Each method builds its constraints on first use and
 * keeps them for later switches. The text functions are static and touch no view state.
 */
#include "player/views/PlayerSliderView.h"

#include "platform/ui/Font.h"

#include <fmt/format.h>

namespace tavlo::player {

namespace {

std::shared_ptr<ui::Label> TimeLabel()
{
    auto label = std::make_shared<ui::Label>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

PlayerSliderView::PlayerSliderView()
{
    currentTimeLabel_ = TimeLabel();
    durationLabel_ = TimeLabel();
    timeSlider_ = std::make_shared<kit::Slider>();
    timeSlider_->setTranslatesAutoresizingMaskIntoConstraints(false);
    timeSlider_->SetTrackHeight(4);
    timeSlider_->setMinimumTrackTintColor(kAccentColor);
    timeSlider_->setMaximumTrackTintColor(ui::Color::white(1, 0.35));
    timeSlider_->setThumbTintColor(ui::Color::white());
    // The owners seek when the user lets go: a seek for every step of a drag would make libVLC
    // restart decoding dozens of times and the picture stutter behind the finger.
    timeSlider_->setContinuous(false);
    // The value is a fraction of the length, which is what TimeTexts multiplies by, so the range
    // need not change from stream to stream.
    timeSlider_->setMinimumValue(0);
    timeSlider_->setMaximumValue(1);
    addSubview(currentTimeLabel_);
    addSubview(durationLabel_);
    addSubview(timeSlider_);
    // These hold in both layouts and are never deactivated. The minimum width keeps the inline
    // slider's ends still while the texts fit in 60 points, for example from "9:59" to "10:00";
    // longer texts may still widen a label.
    ui::LayoutConstraint::activate({
        currentTimeLabel_->heightAnchor().constraintEqualToConstant(20),
        durationLabel_->heightAnchor().constraintEqualTo(currentTimeLabel_->heightAnchor()),
        currentTimeLabel_->widthAnchor().constraintGreaterThanOrEqualToConstant(60),
        durationLabel_->widthAnchor().constraintGreaterThanOrEqualToConstant(60),
        timeSlider_->heightAnchor().constraintEqualTo(currentTimeLabel_->heightAnchor()),
    });
    setNeedsLayout();
}

void PlayerSliderView::ApplyStackedLayout()
{
    // The inline set must go first: it starts the slider 8 points after the elapsed label, while
    // the stacked set starts it at the view's leading edge, and both cannot hold.
    ui::LayoutConstraint::deactivate(inline_);
    // Built once and reused; IsStacked reads the first of these to tell which layout is active.
    // The stack takes 42 points of height (20 for the slider, a gap of 2, 20 for the labels),
    // which the owner has to provide.
    if (stacked_.empty())
        stacked_ = {
            timeSlider_->topAnchor().constraintEqualTo(topAnchor()),
            timeSlider_->leadingAnchor().constraintEqualTo(leadingAnchor()),
            timeSlider_->trailingAnchor().constraintEqualTo(trailingAnchor()),
            currentTimeLabel_->topAnchor().constraintEqualTo(timeSlider_->bottomAnchor(), 2),
            currentTimeLabel_->leadingAnchor().constraintEqualTo(timeSlider_->leadingAnchor()),
            durationLabel_->topAnchor().constraintEqualTo(timeSlider_->bottomAnchor(), 2),
            durationLabel_->trailingAnchor().constraintEqualTo(timeSlider_->trailingAnchor()),
        };
    ui::LayoutConstraint::activate(stacked_);
    setNeedsLayout();
}

void PlayerSliderView::ApplyInlineLayout()
{
    ui::LayoutConstraint::deactivate(stacked_);
    // The slider takes what the labels leave: in a view 300 wide with both labels at 60, it gets
    // 300 - 120 - 16 = 164 points.
    if (inline_.empty())
        inline_ = {
            currentTimeLabel_->centerYAnchor().constraintEqualTo(centerYAnchor()),
            currentTimeLabel_->leadingAnchor().constraintEqualTo(leadingAnchor()),
            timeSlider_->centerYAnchor().constraintEqualTo(centerYAnchor()),
            timeSlider_->leadingAnchor().constraintEqualTo(currentTimeLabel_->trailingAnchor(), 8),
            timeSlider_->trailingAnchor().constraintEqualTo(durationLabel_->leadingAnchor(), -8),
            durationLabel_->centerYAnchor().constraintEqualTo(centerYAnchor()),
            durationLabel_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        };
    ui::LayoutConstraint::activate(inline_);
    setNeedsLayout();
}

std::string PlayerSliderView::FormatTime(base::TimeSpan span)
{
    // A tick is 100 ns, so ten million make a second. The division drops the fraction and negative
    // spans become zero: 3725.9 s gives 3725, then 1 hour, 2 minutes, 5 seconds, "1:02:05".
    const std::int64_t totalSeconds = std::max<std::int64_t>(0, span.Ticks() / 10'000'000);
    const auto hours = totalSeconds / 3600;
    const auto minutes = totalSeconds / 60 % 60;
    const auto seconds = totalSeconds % 60;
    if (hours != 0)
        return fmt::format("{}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{}:{:02}", minutes, seconds);
}

PlayerSliderView::Texts PlayerSliderView::TimeTexts(std::int64_t lengthMs, float value,
                                                    bool seekable,
                                                    const std::string& zeroUnseekable)
{
    const auto length = base::TimeSpan::FromMilliseconds(double(lengthMs));
    // With a length of 200000 ms and a value of 0.25 this is 50000 ms, shown as "0:50". A zero
    // length makes the elapsed time zero too.
    const auto elapsed = base::TimeSpan::FromMilliseconds(double(float(lengthMs) * value));
    const auto zero = FormatTime(base::TimeSpan());
    Texts texts;
    // The test is on ticks, not on the formatted text: 400 ms into an unseekable stream shows
    // "0:00", and only an exact zero shows `zeroUnseekable`.
    texts.elapsed = elapsed.Ticks() == 0 ? (seekable ? zero : zeroUnseekable) : FormatTime(elapsed);
    texts.length =
        length.Ticks() == 0 ? (seekable ? zero : std::string(kPlaceholder)) : FormatTime(length);
    return texts;
}

} // namespace tavlo::player
