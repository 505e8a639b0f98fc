#pragma once

namespace tavlo::ui {
class View;
}

namespace tavlo::shell {

// What the first-run guide points at on the screen it explains.
enum class OnBoardingTarget {
    Playlist,    // a playlist's tile
    AddPlaylist, // the tile that adds one
};

// A screen the first-run guide can explain names the views its cards point at. The guide finds
// the screen among those on screen under it.
class IOnBoardingTargets {
public:
    virtual ~IOnBoardingTargets() = default;
    // The view on screen now for `target`, or null when there is none.
    virtual ui::View* OnBoardingTargetView(OnBoardingTarget target) = 0;
};

} // namespace tavlo::shell
