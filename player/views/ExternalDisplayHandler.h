#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace tavlo::player {

class BasePlayerView;

// The second screen's side of playback: while a second window is connected the player views
// draw the video into its root view instead of into themselves. The application tells it when
// the window appears and goes (the desktop's stand-in for a cable or wireless display), and it
// asks the player view on screen to move the video. Main thread only.
class ExternalDisplayHandler {
public:
    // Finds the player view that shows now (the presented full-screen player, else the mini
    // player while it is visible); null when none.
    using PlayerViewLookup = std::function<BasePlayerView*()>;
    explicit ExternalDisplayHandler(PlayerViewLookup findPlayerView = {});

    // The root view of the second window, or null while none is connected.
    ui::View* ExternalWindow() const { return externalWindow_.get(); }

    // `root` is the second window's root view; the video fills it.
    void ScreenConnected(std::shared_ptr<ui::View> root);
    void ScreenDisconnected();
    void SetPlayerViewLookup(PlayerViewLookup findPlayerView)
    {
        findPlayerView_ = std::move(findPlayerView);
    }

    // The player view shown in the window `root`: the topmost full-screen player view that is
    // not hidden, else the mini player (the view tagged as one); null when neither is there.
    static BasePlayerView* FindPlayerView(ui::View& root);

private:
    void MoveVideo();

    PlayerViewLookup findPlayerView_;
    std::shared_ptr<ui::View> externalWindow_;
};

} // namespace tavlo::player
