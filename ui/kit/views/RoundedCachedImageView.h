#pragma once

#include "platform/ui/ImageView.h"

namespace tavlo::kit {

// An image view clipped to a circle, for avatars and channel logos.
class RoundedCachedImageView : public ui::ImageView {
public:
    RoundedCachedImageView();
    void layoutSubviews() override;
};

} // namespace tavlo::kit
