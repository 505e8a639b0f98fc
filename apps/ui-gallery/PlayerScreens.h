#pragma once

#include <filesystem>

namespace tavlo::gallery {

// The player's screens at the phone (390 x 844) and tablet (1180 x 820) sizes: full screen with
// its controls, the mini player over a screen, the pickers open, and casting. Writes one PNG per
// screen and size into `folder`.
void WritePlayerScreens(const std::filesystem::path& folder, double scale);

} // namespace tavlo::gallery
