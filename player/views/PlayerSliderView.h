#pragma once

#include "platform/base/TimeSpan.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "ui/kit/views/Slider.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::player {

// The playback-position slider with the elapsed time under or before it and the length under or
// after it. It only lays out its three controls; the player views set the texts, move the value
// and listen to the slider. Two layouts: stacked (labels under the slider) and inline (one row).
class PlayerSliderView : public ui::View {
public:
    // The slider's accent: the part of the track already played.
    static constexpr ui::Color kAccentColor = ui::Color::rgba8(255, 149, 0);
    // Shown in a label while the stream cannot seek and its time is unknown.
    static constexpr const char* kPlaceholder = "--:--";

    PlayerSliderView();

    ui::Label& CurrentTimeLabel() { return *currentTimeLabel_; }
    ui::Label& DurationLabel() { return *durationLabel_; }
    kit::Slider& TimeSlider() { return *timeSlider_; }

    void ApplyStackedLayout();
    void ApplyInlineLayout();
    bool IsStacked() const { return !stacked_.empty() && stacked_.front()->isActive(); }

    // "0:00" for zero, "m:ss" under an hour, "h:mm:ss" from an hour on.
    static std::string FormatTime(base::TimeSpan span);
    // The label texts for `length` ms at slider value `value`: a zero elapsed time shows "0:00"
    // on a seekable stream and `zeroUnseekable` otherwise; a zero length shows "0:00" or the
    // placeholder.
    struct Texts {
        std::string elapsed;
        std::string length;
    };
    static Texts TimeTexts(std::int64_t lengthMs, float value, bool seekable,
                           const std::string& zeroUnseekable);

private:
    std::shared_ptr<ui::Label> currentTimeLabel_;
    std::shared_ptr<ui::Label> durationLabel_;
    std::shared_ptr<kit::Slider> timeSlider_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> inline_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> stacked_;
};

} // namespace tavlo::player
