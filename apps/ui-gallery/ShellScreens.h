#pragma once

#include <filesystem>

namespace tavlo::gallery {

// Writes every screen of the application's shell (landing, what's new, the sidebar with its
// menu, the section lists, the settings and the artwork) at the phone and the tablet size into
// `folder`, on demonstration data in the default dark palette.
void WriteShellScreens(const std::filesystem::path& folder, double scale);

} // namespace tavlo::gallery
