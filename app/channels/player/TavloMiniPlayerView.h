#pragma once

#include "player/views/MiniPlayerView.h"

namespace tavlo::channels {

// The application's mini player: the player's mini player that, when closed, hides, stops
// what plays and closes the player's view model through the navigation (without a navigation
// it only hides and stops). The presenter keeps it in the window and shows it again later.
class TavloMiniPlayerView : public player::MiniPlayerView {
public:
    using player::MiniPlayerView::MiniPlayerView;

    async::Task<void> CloseAsync() override;
};

} // namespace tavlo::channels
