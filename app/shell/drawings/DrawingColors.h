#pragma once

#include "platform/ui/Color.h"

namespace tavlo::shell {

// Colours fixed in the artwork rather than taken from the palette. The gradient start colour
// begins the playlist background, the playlist tiles' gradients and the what's-new button;
// those gradients run towards the accent colour.
inline constexpr ui::Color kGradientStartColor = ui::Color::rgba8(175, 82, 222);
inline constexpr ui::Color kAccentColor = ui::Color::rgba(0.97, 0.58, 0.12);

} // namespace tavlo::shell
