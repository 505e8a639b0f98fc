#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::gallery {

struct Screen {
    std::string name;
    std::shared_ptr<ui::View> root;
};

// A poster-like image: a diagonal colour ramp from `hue`.
std::shared_ptr<ui::Image> Poster(int w, int h, double hue);

// Demonstration screens, each a root view of the given size.
Screen StacksScreen(ui::Size size);
Screen ScrollScreen(ui::Size size);
Screen EffectsScreen(ui::Size size);
// A box that an animation moves; `start` begins the animation.
Screen AnimationScreen(ui::Size size, std::function<void()>& start);

} // namespace tavlo::gallery
