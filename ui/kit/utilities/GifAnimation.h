#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tavlo::ui {
class AnimatedImageView;
}

namespace tavlo::kit {

// Plays an animated GIF on a view. Frames with a zero or missing delay show for the toolkit's
// default frame delay, so the timing never divides by zero; a loop count of 0 plays for ever.
class GifAnimation {
public:
    // Plays the GIF on `target`, replacing what it played before, or on a new view the size of
    // the first frame when no target is given. Throws std::runtime_error for bytes that are no
    // readable image.
    static std::shared_ptr<ui::AnimatedImageView>
    Animate(const std::vector<std::uint8_t>& gif,
            std::shared_ptr<ui::AnimatedImageView> target = nullptr);
};

} // namespace tavlo::kit
