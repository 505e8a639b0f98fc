#pragma once

#include <filesystem>

namespace tavlo::gallery {

// Writes the channel screens (live list, film and series grids, episodes) at the phone and the
// tablet size into `out`.
void WriteChannelScreens(const std::filesystem::path& out, double scale);

} // namespace tavlo::gallery
