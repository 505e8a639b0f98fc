/*
 * Keeps the second screen's root view and, whenever it comes or goes, asks the player view on show
 * to attach its video again. The stored window changes before that request, so a view that reads
 * ExternalWindow() while attaching sees the new state. FindPlayerView uses no handler state; it
 * just searches a given view tree.
 */
#include "player/views/ExternalDisplayHandler.h"

#include "player/views/BasePlayerView.h"
#include "player/views/FullscreenPlayerView.h"
#include "player/views/MiniPlayerView.h"

#include <stdexcept>

namespace tavlo::player {

namespace {

// The last full-screen player view in drawing order among the shown views under `view`.
FullscreenPlayerView* TopmostFullscreenPlayer(ui::View& view)
{
    // A hidden view hides its whole subtree, so the branch is skipped.
    if (view.isHidden())
        return nullptr;
    FullscreenPlayerView* found = dynamic_cast<FullscreenPlayerView*>(&view);
    // Children draw over their parent and later siblings over earlier ones, so a later match
    // replaces the one found before.
    for (const auto& subview : view.subviews())
        if (auto* inside = TopmostFullscreenPlayer(*subview))
            found = inside;
    return found;
}

} // namespace

ExternalDisplayHandler::ExternalDisplayHandler(PlayerViewLookup findPlayerView)
    : findPlayerView_(std::move(findPlayerView))
{}

void ExternalDisplayHandler::ScreenConnected(std::shared_ptr<ui::View> root)
{
    // Checked before anything changes, so a rejected call keeps the previous window.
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

BasePlayerView* ExternalDisplayHandler::FindPlayerView(ui::View& root)
{
    if (auto* fullscreen = TopmostFullscreenPlayer(root))
        return fullscreen;
    return dynamic_cast<MiniPlayerView*>(root.viewWithTag(MiniPlayerView::MiniPlayerTag));
}

void ExternalDisplayHandler::MoveVideo()
{
    // Having no lookup, or no player on show, is normal: the window change stands and no video is
    // moved.
    if (!findPlayerView_)
        return;
    if (auto* view = findPlayerView_())
        view->AttachVideoView();
}

} // namespace tavlo::player
