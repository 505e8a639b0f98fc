#pragma once

#include "platform/ui/Window.h"
#include "platform/ui/presenters/ViewPresenter.h"

#include <functional>
#include <memory>
#include <typeindex>

namespace tavlo::player {

class MiniPlayerView;
class PlayerEngine;

// The player's presenter: a request for the small player's view model reveals the mini player
// already in the window instead of presenting a screen, and closing the full-screen player
// reveals a hidden mini player and resumes playback there. Everything else is the base
// presenter's. Main thread only.
class PlayerViewPresenter : public ui::ViewPresenter {
public:
    PlayerViewPresenter(ui::WindowRootHost& host,
                        std::shared_ptr<ui::ViewControllerRegistry> registry, ui::Window& window,
                        std::shared_ptr<PlayerEngine> engine);

    async::Task<bool> ShowAsync(mvvm::ViewModelRequest request) override;
    async::Task<bool> CloseAsync(std::shared_ptr<mvvm::ViewModel> viewModel) override;

    // The mini player in the window (its tag), or null.
    MiniPlayerView* FindMiniPlayer() const;
    // Un-hides, brings to the front and places at the bottom-right corner without animation.
    static void Reveal(MiniPlayerView& miniPlayer);

private:
    ui::Window& window_;
    std::shared_ptr<PlayerEngine> engine_;
};

} // namespace tavlo::player
