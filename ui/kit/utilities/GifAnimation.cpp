/*
 * Decodes GIF bytes and starts them playing on the caller's view, or on a new view when none is
 * given.
 */
#include "ui/kit/utilities/GifAnimation.h"

#include "platform/ui/images/AnimatedImage.h"
#include "platform/ui/images/AnimatedImageView.h"

namespace tavlo::kit {

std::shared_ptr<ui::AnimatedImageView>
GifAnimation::Animate(const std::vector<std::uint8_t>& gif,
                      std::shared_ptr<ui::AnimatedImageView> target)
{
    // Decoding comes first, so bytes that throw here leave the target playing what it had.
    auto animation = ui::AnimatedImage::decode(gif, "GIF animation");
    if (!target) {
        target = std::make_shared<ui::AnimatedImageView>();
        // With no frames there is no size to copy, so the new view keeps its default frame.
        if (!animation->frames().empty()) {
            const auto& first = *animation->frames().front();
            target->setFrame({0, 0, first.size().width, first.size().height});
        }
    }
    target->stopAnimating();
    target->setAnimatedImage(std::move(animation));
    target->startAnimating();
    return target;
}

} // namespace tavlo::kit
