#pragma once

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace tavlo::channels {

// Pins the four edges of `view` to those of `container`, activated together: how every channel
// screen lays its list out edge to edge.
inline void PinEdges(ui::View& view, ui::View& container)
{
    ui::LayoutConstraint::activate({
        view.topAnchor().constraintEqualTo(container.topAnchor()),
        view.bottomAnchor().constraintEqualTo(container.bottomAnchor()),
        view.trailingAnchor().constraintEqualTo(container.trailingAnchor()),
        view.leadingAnchor().constraintEqualTo(container.leadingAnchor()),
    });
}

} // namespace tavlo::channels
