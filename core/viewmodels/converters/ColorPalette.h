#pragma once

#include "platform/mvvm/Color.h"

namespace tavlo::viewmodels {

// The four colours the list converters choose from; a service, so a theme can replace it.
class ColorPalette {
public:
    // Selected or active entries: the accent colour.
    mvvm::Color ColorA = mvvm::Color::FromRgb(0.97, 0.58, 0.12);
    // Unselected entries on the compact layout.
    mvvm::Color ColorB = mvvm::Color::FromRgb(0.56, 0.56, 0.58);
    // Entries of the first kind on the compact layout.
    mvvm::Color ColorC = mvvm::Color::FromRgb(1.0, 1.0, 1.0);
    // Entries of the other kinds on the compact layout.
    mvvm::Color ColorD = mvvm::Color::FromRgb(0.33, 0.33, 0.35);
};

} // namespace tavlo::viewmodels
