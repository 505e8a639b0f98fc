/*
 * Creates one accent-coloured bar and stretches it over the whole view at each layout, so the
 * frame the owner sets decides the line's size.
 */
#include "app/channels/guide/EPGTimeIndicatorView.h"

#include "app/channels/guide/GuideColors.h"

namespace tavlo::channels {

EPGTimeIndicatorView::EPGTimeIndicatorView()
{
    setUserInteractionEnabled(false);
    line_ = std::make_shared<ui::View>();
    line_->setBackgroundColor(GuideColors::Current().AccentColor);
    line_->setUserInteractionEnabled(false);
    addSubview(line_);
}

void EPGTimeIndicatorView::layoutSubviews()
{
    ui::View::layoutSubviews();
    line_->setFrame(bounds());
}

} // namespace tavlo::channels
