#pragma once

#include <filesystem>

namespace tavlo::gallery {

// The programme guide with a day of programmes at phone and tablet size, its action sheet and
// its reminder editor, written as PNGs into `folder`.
void WriteGuideScreens(const std::filesystem::path& folder, double scale);

} // namespace tavlo::gallery
