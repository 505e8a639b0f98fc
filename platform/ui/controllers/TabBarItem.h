#pragma once

#include "platform/ui/Image.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::ui {

// A tab of a tab bar: its title, image and an optional badge.
struct TabBarItem {
    std::string title;
    std::shared_ptr<Image> image;
    std::shared_ptr<Image> selectedImage;
    std::optional<std::string> badgeValue;
    int tag = 0;
};

} // namespace tavlo::ui
