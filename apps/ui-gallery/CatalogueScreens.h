#pragma once

#include <filesystem>

namespace tavlo::gallery {

// Writes the playlist, form, search, onboarding and settings-form screens at the phone
// (390 x 844) and tablet (1180 x 820) sizes into `folder`.
void WriteCatalogueScreens(const std::filesystem::path& folder, double scale);

} // namespace tavlo::gallery
