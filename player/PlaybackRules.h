#pragma once

#include "platform/base/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::player {

// The pure decisions of the engine, kept apart from libVLC so they can be checked case by case.
class PlaybackRules {
public:
    static constexpr const char* kSixteenByNineText = "16:9";
    static constexpr const char* kThreeByTwoText = "3:2";
    static constexpr const char* kFourByThreeText = "4:3";
    // Tall phone-like screens with a cut-out: crop to their own proportion.
    static constexpr const char* kNotchScreenText = "39:18";

    // The aspect modes the cycle steps through: 1 = fixed 16:9, 0 = fill the screen by cropping.
    static std::vector<int> AspectModes() { return {1, 0}; }

    // Aspect-ratio text of the fixed modes 1 to 3; none for the crop mode.
    static std::optional<std::string> AspectTextForMode(int mode);

    // The crop for the fill mode on a screen of `ratio` (width / height); none leaves the crop
    // as it is.
    static std::optional<std::string> CropForScreen(double ratio, bool hasNotch);

    // Millisecond time to seek to for a relative seek of `span`, or none when the seek is
    // ignored: no duration, a stream at its very start, or a target at or before the start.
    // There is no upper clamp.
    static std::optional<std::int64_t> SeekTarget(std::int64_t durationMs, float position,
                                                  base::TimeSpan span, bool forward);
};

} // namespace tavlo::player
