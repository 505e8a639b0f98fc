#include "player/views/ExternalDisplayHandler.h"

#include "player/views/BasePlayerView.h"

#include <stdexcept>

namespace tavlo::player {

ExternalDisplayHandler::ExternalDisplayHandler(PlayerViewLookup findPlayerView)
    : findPlayerView_(std::move(findPlayerView))
{}

void ExternalDisplayHandler::ScreenConnected(std::shared_ptr<ui::View> root)
{
    if (!root)
        throw std::invalid_argument("ExternalDisplayHandler: a connected screen needs its window");
    root->setBackgroundColor(ui::Color::black());
    externalWindow_ = std::move(root);
    MoveVideo();
}

void ExternalDisplayHandler::ScreenDisconnected()
{
    if (externalWindow_)
        externalWindow_->setHidden(true);
    externalWindow_.reset();
    MoveVideo();
}

void ExternalDisplayHandler::MoveVideo()
{
    if (!findPlayerView_)
        return;
    if (auto* view = findPlayerView_())
        view->AttachVideoView();
}

} // namespace tavlo::player
