#pragma once

#include "app/shell/presenters/IMiniPlayerView.h"

#include <memory>

namespace tavlo::player {
class MiniPlayerView;
}

namespace tavlo::shell {

// The player's mini player as the shell's presenter sees it: placed in a corner of the window,
// handed the player's view model, and showing its controls once it is back on screen (playing
// again if it was paused).
class MiniPlayerAdapter : public IMiniPlayerView {
public:
    explicit MiniPlayerAdapter(std::shared_ptr<player::MiniPlayerView> view);

    std::shared_ptr<ui::View> View() override;
    void SetViewModel(std::shared_ptr<mvvm::ViewModel> viewModel) override;
    void SetDisplayed(bool displayed) override;
    void Place(std::optional<double> margin, PlacementAnimation animation) override;
    void Show() override;

    const std::shared_ptr<player::MiniPlayerView>& PlayerView() const { return view_; }

private:
    std::shared_ptr<player::MiniPlayerView> view_;
};

} // namespace tavlo::shell
