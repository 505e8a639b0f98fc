#pragma once

#include <memory>

namespace tavlo::ui {
class Image;
}

namespace tavlo::channels {

// Pictures the channel screens show while a logo loads or when a channel has none. Drawn once
// and shared.
class PlaceholderImages {
public:
    // A grey television on a light rounded square.
    static std::shared_ptr<ui::Image> Picon();
};

} // namespace tavlo::channels
