/*
 * Creates the bar once and places it again at each layout: in a slot 30 points high it spans y 22
 * to 30.
 */
#include "app/channels/guide/EPGTickView.h"

#include "app/channels/guide/GuideColors.h"

namespace tavlo::channels {

EPGTickView::EPGTickView()
{
    mark_ = std::make_shared<ui::View>();
    mark_->setBackgroundColor(GuideColors::Current().TintColor);
    mark_->setUserInteractionEnabled(false);
    addSubview(mark_);
}

void EPGTickView::layoutSubviews()
{
    ui::View::layoutSubviews();
    mark_->setFrame({0, bounds().size.height - kMarkHeight, kMarkWidth, kMarkHeight});
}

} // namespace tavlo::channels
