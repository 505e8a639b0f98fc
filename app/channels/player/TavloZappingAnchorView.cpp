/*
 * Builds the handle once, in the constructor: it tags the view, then fills it with extra-dark blur
 * and vibrancy layers.
 */
#include "app/channels/player/TavloZappingAnchorView.h"

#include "app/channels/player/FrostedBackground.h"

namespace tavlo::channels {

TavloZappingAnchorView::TavloZappingAnchorView()
{
    setTag(AnchorViewTag);
    auto layers = FrostedBackground::Fill(*this, ui::BlurStyle::ExtraDark);
    blur_ = std::move(layers.blur);
    vibrancy_ = std::move(layers.vibrancy);
}

} // namespace tavlo::channels
