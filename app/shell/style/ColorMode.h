#pragma once

#include <optional>
#include <string>

namespace tavlo::shell {

// Whether the palette is dark (light text on dark screens) or light (dark text on light
// screens). The application follows the desktop; without a preference it stays dark, as a
// media player is usually watched in a dim room.
enum class ColorMode { Dark, Light };

// The mode asked for by the desktop's settings: `gtkTheme` is the GTK_THEME variable ("name" or
// "name:dark"), `colorScheme` the desktop's colour-scheme setting ("prefer-dark",
// "prefer-light", "default", possibly quoted). The theme variable wins when set.
ColorMode ColorModeFromDesktop(const std::optional<std::string>& gtkTheme,
                               const std::optional<std::string>& colorScheme);

// Reads both from this session's environment and desktop settings.
ColorMode DesktopColorMode();

} // namespace tavlo::shell
