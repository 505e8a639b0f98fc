#pragma once

#include "ControllerScreens.h"

namespace tavlo::gallery {

// The kit's views: progress rings at several values and the loading panel.
ControllerScreen KitViewsScreen(ui::Size size);
// One row of each of the kit's table cell layouts.
ControllerScreen KitCellsScreen(ui::Size size);
// A channel list bound through the kit's loadable source: with no channels, while loading,
// and filled.
enum class KitListState { Empty, Loading, Filled };
ControllerScreen KitListScreen(ui::Size size, KitListState state);
// Posters on the springy layout while the finger drags them, the far ones trailing.
ControllerScreen KitSpringyScreen(ui::Size size);

} // namespace tavlo::gallery
