/*
 * Recomputes the corner radius from the width at each layout, so a square view stays a circle when
 * resized.
 */
#include "ui/kit/views/RoundedCachedImageView.h"

namespace tavlo::kit {

RoundedCachedImageView::RoundedCachedImageView()
{
    setContentMode(ui::ContentMode::ScaleAspectFill);
}

void RoundedCachedImageView::layoutSubviews()
{
    ui::ImageView::layoutSubviews();
    layer().setCornerRadius(frame().size.width / 2);
    setClipsToBounds(true);
}

} // namespace tavlo::kit
