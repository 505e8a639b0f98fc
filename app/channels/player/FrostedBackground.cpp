/*
 * Fills a view with a blur layer that carries a vibrancy layer inside it, and returns shared
 * handles to both.
 */
#include "app/channels/player/FrostedBackground.h"

#include "app/channels/EdgeConstraints.h"

namespace tavlo::channels {

FrostedBackground FrostedBackground::Fill(ui::View& view, ui::BlurStyle style)
{
    FrostedBackground layers;
    const ui::BlurEffect blur{style};
    layers.blur = std::make_shared<ui::VisualEffectView>(blur);
    layers.vibrancy = ui::VisualEffectView::withVibrancy(ui::VibrancyEffect{blur});
    layers.blur->setTranslatesAutoresizingMaskIntoConstraints(false);
    layers.vibrancy->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Each layer joins its parent before PinEdges, since constraints between two views can be
    // activated only when they share an ancestor.
    layers.blur->contentView().addSubview(layers.vibrancy);
    view.addSubview(layers.blur);
    PinEdges(*layers.blur, view);
    PinEdges(*layers.vibrancy, *layers.blur);
    return layers;
}

} // namespace tavlo::channels
