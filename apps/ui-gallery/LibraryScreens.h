#pragma once

#include <filesystem>

namespace tavlo::gallery {

// The library screens (film detail and poster, downloads, recents, favourites) at the phone
// (390 x 844) and tablet (1180 x 820) sizes, written as library-*.png into `out`.
void WriteLibraryScreens(const std::filesystem::path& out, double scale);

} // namespace tavlo::gallery
