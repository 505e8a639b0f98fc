#pragma once

#include "platform/async/Task.h"
#include "platform/mvvm/ViewModel.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "player/views/BasePlayerView.h"
#include "player/views/PlayerControlsFader.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavlo::player {

class MiniPlayerActionView;
class MiniPlayerControlView;

// One corner of the mini player's container: 1 top-left, 2 top-right, 4 bottom-left,
// 8 bottom-right, with its point in the container's bounds.
struct MiniPlayerCorner {
    std::int64_t Id = 0;
    double X = 0;
    double Y = 0;
    double DistanceTo(ui::Point point) const;
};

// The small floating player over the application's screens: the video with a close/expand pill
// at the top and play/pause with the time slider along the bottom. It follows a dragging finger
// or mouse; let go inside its container it snaps to the nearest corner, clear of the safe area
// (at least the margin from each edge); let go outside it closes, which stops playback. Its
// controls hide 3 seconds after an animated show; a tap toggles them. Main thread only.
class MiniPlayerView : public BasePlayerView {
public:
    static constexpr int MiniPlayerTag = 123123;
    static constexpr double kCornerRadius = 4;
    static constexpr double DismissDuration = 0.2;

    // Where the last placed mini player's frame began; a new mini player starts there.
    static ui::Point MiniPlayerOrigin;

    explicit MiniPlayerView(PlayerViewServices services);
    ~MiniPlayerView() override;

    void layoutSubviews() override;
    void AttachVideoView() override;

    MiniPlayerActionView& ActionView() { return *actionView_; }
    MiniPlayerControlView& ControlStrip() { return *controlStrip_; }
    std::vector<std::shared_ptr<ui::View>>& ControlViews() { return fader_->Views(); }
    bool IsBusy() const { return fader_->IsBusy(); }
    std::int64_t CurrentCorner() const { return currentCorner_; }

    void OnPlaying() override;
    void OnPaused() override;
    void OnStopped() override;
    void OnTimeChanged(std::int64_t time, std::int64_t length, float position) override;
    void OnLengthChanged(std::int64_t length, float position) override;
    void OnVideoTapped(ui::View& videoView) override;
    void HideControls(bool animated) override;
    void ShowControls(bool animated) override;
    void ToggleControls() override;
    void ApplyLandscapeLayout() override {}
    void ApplyPortraitLayout() override {}

    // The container's corners, nearest to the centre first (ties keep the order 1, 2, 4, 8);
    // empty without a container.
    std::vector<MiniPlayerCorner> GetCornersByDistance() const;
    void SnapToNearestCorner(bool animated);
    // `cornerId` 1, 2, 4 or 8, or none for the current corner; throws std::out_of_range for
    // other ids.
    void SnapToCorner(std::optional<std::int64_t> cornerId, bool animated);
    void SnapToCurrentCorner(bool animated) { SnapToCorner(currentCorner_, animated); }
    void PlaceAtCorner(const MiniPlayerCorner& corner, bool animated);
    void HandlePan(ui::PanGestureRecognizer& recognizer);

    void TogglePlayPause();
    void UpdateSliderVisibility();
    void UpdateTime(std::int64_t length, float position);
    void SeekToSlider();
    // Fades out over 0.2 seconds and hides (alpha restored), and stops playback.
    void Dismiss();
    // Called by the presenter after it un-hid the view.
    virtual void Show() {}
    // The kit's close: dismisses. The application's mini player closes its view model instead.
    virtual async::Task<void> CloseAsync();

    // Set by the presenter before it shows the view, and what the presenter hands over.
    std::shared_ptr<mvvm::ViewModel> ViewModel;
    std::any Item;
    std::shared_ptr<mvvm::ICommand> ExpandCommand;

protected:
    void CreateViews() override;

private:
    static async::Task<void> Close(std::weak_ptr<MiniPlayerView> weak);
    static async::Task<void> Expand(std::weak_ptr<MiniPlayerView> weak);
    ui::View* Container() const { return superview(); }

    std::shared_ptr<PlayerControlsFader> fader_;
    std::shared_ptr<MiniPlayerActionView> actionView_;
    std::shared_ptr<MiniPlayerControlView> controlStrip_;
    std::shared_ptr<ui::PanGestureRecognizer> ownPan_;
    std::int64_t currentCorner_ = 8;
    // Where the last placement put the centre, so placing it there again starts no animation.
    std::optional<ui::Point> placedCentre_;
    bool dragging_ = false;
};

} // namespace tavlo::player
