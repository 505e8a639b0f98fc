#pragma once

#include "app/shell/style/Palette.h"

#include <memory>
#include <string>

namespace tavlo::gallery {

// The application's palette in the colour mode being written. Every area's screens take their
// colours from it, so the gallery shows what the application shows.
std::shared_ptr<shell::Palette> CurrentPalette();

// Makes `mode`'s palette the current one and gives the bars, the kit and the guide its colours,
// as the application's start-up does.
void UsePalette(shell::ColorMode mode);

// "dark" or "light": the folder of that mode's screenshots.
std::string FolderName(shell::ColorMode mode);

} // namespace tavlo::gallery
