#pragma once

#include "platform/mvvm/Command.h"
#include "platform/ui/Color.h"
#include "player/views/BasePlayerView.h"
#include "player/views/PlayerControlsFader.h"

#include <memory>
#include <set>
#include <vector>

namespace tavlo::player {

class AudioTracksView;
class ChromecastDiscovererView;
class PickerPanelView;
class PlayerActionView;
class PlayerControlView;
class PlayerInfoActionView;
class SubtitlesView;

// The player as the user sees it full screen: over the video, the action pill (top leading), the
// info action pill (top trailing), the control bar (bottom) and three panels, hidden at first:
// the cast devices above the control bar and the audio tracks and subtitles under the info pill.
// The controls hide themselves 3 seconds after they were shown; a tap toggles them, moving the
// mouse brings them back. Fades last 0.3 seconds. The buttons reach the view model through the
// command slots the full-screen player's controller binds. Main thread only.
class FullscreenPlayerView : public BasePlayerView {
public:
    // Where a live stream's elapsed time would be.
    static constexpr const char* kLiveMark = "\u25CF LIVE";
    static constexpr ui::Color kLiveMarkColor = ui::Color::rgba8(255, 69, 58);

    explicit FullscreenPlayerView(PlayerViewServices services);
    ~FullscreenPlayerView() override;

    void layoutSubviews() override;
    void didMoveToSuperview() override;

    PlayerActionView& ActionView() { return *actionView_; }
    PlayerInfoActionView& InfoActionView() { return *infoActionView_; }
    PlayerControlView& ControlBar() { return *controlBar_; }
    ChromecastDiscovererView& CastPanel() { return *castPanel_; }
    AudioTracksView& AudioTracksPanel() { return *audioTracksPanel_; }
    SubtitlesView& SubtitlesPanel() { return *subtitlesPanel_; }

    // The overlay controls shown and hidden together; the application may add its own.
    std::vector<std::shared_ptr<ui::View>>& ControlViews() { return fader_->Views(); }
    // Tags of control views that stay hidden when the controls show.
    std::set<int>& ExcludedControlTags() { return fader_->ExcludedTags(); }

    void OnPlaying() override;
    void OnPaused() override;
    void OnStopped() override;
    void OnTimeChanged(std::int64_t time, std::int64_t length, float position) override;
    void OnLengthChanged(std::int64_t length, float position) override;
    void OnVideoTapped(ui::View& videoView) override;
    void HideControls(bool animated) override;
    void ShowControls(bool animated) override;
    void ToggleControls() override;
    void ApplyLandscapeLayout() override { LayoutForLandscape(); }
    void ApplyPortraitLayout() override { LayoutForPortrait(); }
    // Re-apply the constraints that depend on the orientation.
    virtual void LayoutForPortrait();
    virtual void LayoutForLandscape();
    bool IsLandscape() const { return landscape_; }

    void ToggleCastPanel();
    void ToggleAudioTracksPanel();
    void ToggleSubtitlesPanel();
    // Arms the one-shot hide after AutoHideDelay unless busy or already armed.
    void ScheduleAutoHide() { fader_->ScheduleAutoHide(); }
    void UpdateSeekingEnabled();
    // A live stream has no times to show and nothing to seek (whatever the engine says of a
    // channel that happens to be a file): the slider rests at its end, the seek controls are
    // off and the live mark stands where the elapsed time would be.
    void SetIsLive(bool live);
    bool IsLive() const { return live_; }
    // Fills the time labels and the slider from the engine, for a view that opens on media that
    // no longer reports (a film that already ended).
    void ShowCurrentTimes();
    // Seeks to the slider's value: run when the user lets go of the slider.
    void SeekToSlider();
    // Shows the controls when the pointer moves over a window without a button held.
    void OnPointerMoved();

    bool IsBusy() const { return fader_->IsBusy(); }
    bool AreControlsVisible() const { return fader_->AreVisible(); }

    std::shared_ptr<mvvm::ICommand> ExtraCommand;
    std::shared_ptr<mvvm::ICommand> SeekForwardCommand;
    std::shared_ptr<mvvm::ICommand> SeekBackwardCommand;
    std::shared_ptr<mvvm::ICommand> RightActionCommand;
    std::shared_ptr<mvvm::ICommand> ToggleControlsCommand;

protected:
    void CreateViews() override;

private:
    void TogglePanel(PickerPanelView& panel);
    void ApplyLayout(bool landscape);
    // Listens to the pointer of the window this view is in now. A screen builds its player view
    // before the screen is in a window, so this runs again at layout, once the window is known.
    void WatchPointer();

    std::shared_ptr<PlayerActionView> actionView_;
    std::shared_ptr<PlayerInfoActionView> infoActionView_;
    std::shared_ptr<PlayerControlsFader> fader_;
    std::shared_ptr<PlayerControlView> controlBar_;
    std::shared_ptr<ChromecastDiscovererView> castPanel_;
    std::shared_ptr<AudioTracksView> audioTracksPanel_;
    std::shared_ptr<SubtitlesView> subtitlesPanel_;
    std::shared_ptr<ui::LayoutConstraint> controlBarHeight_;
    std::shared_ptr<ui::LayoutConstraint> castPanelAlignment_;
    base::Subscription pointerSubscription_;
    std::weak_ptr<ui::View> watchedWindow_;
    bool landscape_ = false;
    bool live_ = false;
};

} // namespace tavlo::player
