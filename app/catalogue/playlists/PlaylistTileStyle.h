#pragma once

#include "platform/ui/Color.h"

namespace tavlo::catalogue {

// The fixed colours of the playlist tiles: their gradient runs from the start colour on the left
// to the accent colour on the right. Neither is a palette colour.
struct PlaylistTileStyle {
    static constexpr ui::Color GradientStart() { return ui::Color::rgba8(255, 45, 85); }
    static constexpr ui::Color Accent() { return ui::Color::rgba(0.97, 0.58, 0.12); }
    static constexpr double kCornerRadius = 7;
};

} // namespace tavlo::catalogue
