/*
 * Sends the small player's view model to a mini player already in the window and leaves other
 * requests to the base presenter. The mini player is looked up on each call rather than stored, so
 * without one both operations simply fall through to the base.
 */
#include "player/views/PlayerViewPresenter.h"

#include "player/AppBasicPlayerViewModel.h"
#include "player/AppPlayerViewModel.h"
#include "player/PlayerEngine.h"
#include "player/views/MiniPlayerView.h"

namespace tavlo::player {

PlayerViewPresenter::PlayerViewPresenter(ui::WindowRootHost& host,
                                         std::shared_ptr<ui::ViewControllerRegistry> registry,
                                         ui::Window& window, std::shared_ptr<PlayerEngine> engine)
    : ViewPresenter(host, std::move(registry)), window_(window), engine_(std::move(engine))
{}

MiniPlayerView* PlayerViewPresenter::FindMiniPlayer() const
{
    // Only direct subviews are searched, and a matching tag counts only if the cast confirms the
    // type. The result is not owned: the view hierarchy keeps it alive.
    for (const auto& view : window_.subviews())
        if (view->tag() == MiniPlayerView::MiniPlayerTag)
            if (auto* mini = dynamic_cast<MiniPlayerView*>(view.get()))
                return mini;
    return nullptr;
}

void PlayerViewPresenter::Reveal(MiniPlayerView& miniPlayer)
{
    miniPlayer.setHidden(false);
    if (auto* container = miniPlayer.superview())
        container->bringSubviewToFront(&miniPlayer);
    miniPlayer.SnapToCorner(8, false);
    miniPlayer.Show();
}

async::Task<bool> PlayerViewPresenter::ShowAsync(mvvm::ViewModelRequest request)
{
    // The small player's view model is shown by the mini player already in the window.
    if (request.ViewModelType == std::type_index(typeid(AppBasicPlayerViewModel))) {
        if (auto* mini = FindMiniPlayer()) {
            // Set before Reveal, so the mini player appears with the new view model. The base
            // presenter is not involved on this path.
            mini->ViewModel = request.Instance;
            Reveal(*mini);
            co_return true;
        }
    }
    const bool shown = co_await ViewPresenter::ShowAsync(std::move(request));
    co_return shown;
}

async::Task<bool> PlayerViewPresenter::CloseAsync(std::shared_ptr<mvvm::ViewModel> viewModel)
{
    // Closing the full-screen player keeps the stream going in the mini player.
    if (std::dynamic_pointer_cast<AppPlayerViewModel>(viewModel)) {
        auto* mini = FindMiniPlayer();
        // A mini player already visible is left alone, and playback is not resumed for it.
        if (mini && mini->isHidden()) {
            Reveal(*mini);
            if (engine_ && !engine_->IsPlaying())
                engine_->Resume();
        }
    }
    const bool closed = co_await ViewPresenter::CloseAsync(std::move(viewModel));
    co_return closed;
}

} // namespace tavlo::player
