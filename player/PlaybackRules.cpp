/*
 * Holds the engine's decisions on aspect ratio, crop and seek target as functions of their
 * arguments, with no state and no libVLC calls. An empty optional tells the caller to leave the
 * player as it is.
 */
#include "player/PlaybackRules.h"

namespace tavlo::player {

std::optional<std::string> PlaybackRules::AspectTextForMode(int mode)
{
    switch (mode) {
    case 1:
        return kSixteenByNineText;
    case 2:
        return kThreeByTwoText;
    case 3:
        return kFourByThreeText;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> PlaybackRules::CropForScreen(double ratio, bool hasNotch)
{
    // The limit is the proportion of the smallest supported portrait screen, 320 x 568.
    constexpr double kNarrowest = 320.0 / 568.0;
    if (hasNotch)
        return kNotchScreenText;
    if (ratio > kNarrowest) {
        // The comparisons are exact: 768 / 1024 is 0.75 and gives 4:3, while a ratio slightly off
        // gets no crop.
        if (ratio == 2.0 / 3.0)
            return kThreeByTwoText;
        if (ratio == 0.75)
            return kFourByThreeText;
        return std::nullopt;
    }
    // 1080 / 1920 is 0.5625, just below the limit of about 0.5634, so 16:9 is decided here.
    if (ratio == 0.5625 || ratio == kNarrowest)
        return kSixteenByNineText;
    return std::nullopt;
}

std::optional<std::int64_t> PlaybackRules::SeekTarget(std::int64_t durationMs, float position,
                                                      base::TimeSpan span, bool forward)
{
    const auto current = base::TimeSpan::FromMilliseconds(double(float(durationMs) * position));
    if (durationMs < 1 || current <= base::TimeSpan())
        return std::nullopt;
    // At 50 s, 10 s back gives 40000. At 5 s the same step is ignored rather than cut to 0.
    const auto target = forward ? current + span : current - span;
    if (target <= base::TimeSpan())
        return std::nullopt;
    return target.Ticks() / base::TimeSpan::kTicksPerMillisecond;
}

} // namespace tavlo::player
