#pragma once

#include "platform/mvvm/ViewModel.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavlo::shell {

enum class PlacementAnimation { None, Animated };

// The floating mini player as the shell sees it: the player's views implement it and register
// a `MiniPlayerViewFactory`; without one the shell simply has no mini player.
class IMiniPlayerView {
public:
    // The tag by which the window finds its mini player.
    static constexpr int kViewTag = 123123;

    virtual ~IMiniPlayerView() = default;
    virtual std::shared_ptr<ui::View> View() = 0;
    // What the mini player plays: the player's view model.
    virtual void SetViewModel(std::shared_ptr<mvvm::ViewModel> viewModel) = 0;
    // Set again each time the window's size changes and the view is kept.
    virtual void SetDisplayed(bool displayed) = 0;
    // Moves the view to a corner of its window: 1 top left, 2 top right, 4 bottom left, 8 bottom
    // right (none: the corner it is in).
    virtual void Place(std::optional<double> corner, PlacementAnimation animation) = 0;
    // After the view was unhidden.
    virtual void Show() = 0;
};

// Makes the mini player view with its first frame (points, in the window).
using MiniPlayerViewFactory = std::function<std::shared_ptr<IMiniPlayerView>(ui::Rect frame)>;

// The window's size in points now; on the desktop the window's shape is the orientation.
using WindowShape = std::function<ui::Size()>;

} // namespace tavlo::shell
