#include "app/shell/player/MiniPlayerAdapter.h"

#include "player/views/MiniPlayerView.h"

#include <stdexcept>

namespace tavlo::shell {

MiniPlayerAdapter::MiniPlayerAdapter(std::shared_ptr<player::MiniPlayerView> view)
    : view_(std::move(view))
{
    if (!view_)
        throw std::invalid_argument("MiniPlayerAdapter needs a mini player view");
}

std::shared_ptr<ui::View> MiniPlayerAdapter::View()
{
    return view_;
}

void MiniPlayerAdapter::SetViewModel(std::shared_ptr<mvvm::ViewModel> viewModel)
{
    view_->ViewModel = std::move(viewModel);
}

void MiniPlayerAdapter::SetDisplayed(bool displayed)
{
    // The window changed size: a mini player on screen keeps its corner of the new window.
    if (displayed && !view_->isHidden() && view_->superview())
        view_->SnapToCurrentCorner(false);
}

void MiniPlayerAdapter::Place(std::optional<double> corner, PlacementAnimation animation)
{
    // The shell's number is the corner the mini player goes to (8, bottom right, when it is
    // made); none keeps the corner it is in.
    std::optional<std::int64_t> id;
    if (corner)
        id = static_cast<std::int64_t>(*corner);
    view_->SnapToCorner(id, animation == PlacementAnimation::Animated);
}

void MiniPlayerAdapter::Show()
{
    // The video surface comes back from the full-screen player it was last shown in.
    view_->AttachVideoView();
    view_->ShowControls(true);
    view_->Show();
}

} // namespace tavlo::shell
