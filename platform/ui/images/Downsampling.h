#pragma once

#include "platform/ui/Image.h"

#include <memory>

namespace tavlo::ui {

// `image` scaled down (never up) to fit inside `maxPixels`, keeping its aspect, by averaging the
// source pixels each target pixel covers. A zero size, or an image that already fits, comes back
// as it is.
std::shared_ptr<Image> Downsample(const std::shared_ptr<Image>& image, Size maxPixels);

} // namespace tavlo::ui
