#pragma once

#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "platform/ui/VisualEffectView.h"
#include "player/views/PlayerIcons.h"
#include "player/views/PlayerSliderView.h"

#include <memory>
#include <vector>

namespace tavlo::player {

class CastingService;

// The control bar at the bottom of the full-screen player: on a dark blurred panel, the transport
// buttons (seek back, play/pause, seek forward and an optional extra button), the time slider and
// the cast button, which shows while the casting service knows a renderer. Portrait stacks the
// slider over the buttons; landscape puts everything on one row. Each button runs one command
// the owner sets; an unset command makes the tap do nothing. Main thread only.
class PlayerControlView : public ui::View {
public:
    // `casting` may be null: the cast button then stays hidden.
    explicit PlayerControlView(std::shared_ptr<CastingService> casting = nullptr);

    void layoutSubviews() override;
    void ApplyPortraitLayout();
    void ApplyLandscapeLayout();
    bool IsPortrait() const { return !portrait_.empty() && portrait_.front()->isActive(); }

    // Seek buttons and the slider; play/pause and casting stay usable.
    void SetSeekingEnabled(bool enabled);
    bool IsPlaying() const { return isPlaying_; }
    void SetIsPlaying(bool value);
    bool ShowsExtraButton() const { return showsExtraButton_; }
    void SetShowsExtraButton(bool value);
    // Shows the cast button while renderers are known and sizes the cast group (0 or 35 points,
    // animated over 0.3 s).
    void UpdateCastButtons();

    PlayerSliderView& SliderView() { return *sliderView_; }
    ui::Button& PlayPauseButton() { return *playPauseButton_; }
    ui::Button& SeekBackwardButton() { return *seekBackwardButton_; }
    ui::Button& SeekForwardButton() { return *seekForwardButton_; }
    ui::Button& CastButton() { return *castButton_; }
    // Null until the extra button is first shown.
    ui::Button* ExtraButton() const { return extraButton_.get(); }
    ui::View& CastStack() { return *castStack_; }
    ui::View& TransportStack() { return *transportStack_; }
    double CastStackWidth() const { return castWidth_->constant(); }

    std::shared_ptr<mvvm::ICommand> PlayPauseCommand;
    std::shared_ptr<mvvm::ICommand> ExtraCommand;
    std::shared_ptr<mvvm::ICommand> SeekForwardCommand;
    std::shared_ptr<mvvm::ICommand> SeekBackwardCommand;
    std::shared_ptr<mvvm::ICommand> CastCommand;

private:
    void ShowExtraButton();
    std::shared_ptr<ui::Button> CommandButton(PlayerIcons::Icon icon,
                                              std::shared_ptr<mvvm::ICommand> PlayerControlView::*);

    std::shared_ptr<CastingService> casting_;
    std::shared_ptr<ui::StackView> transportStack_;
    std::shared_ptr<ui::StackView> castStack_;
    std::shared_ptr<ui::VisualEffectView> background_;
    std::shared_ptr<ui::Button> playPauseButton_;
    std::shared_ptr<ui::Button> extraButton_;
    std::shared_ptr<ui::Button> seekBackwardButton_;
    std::shared_ptr<ui::Button> seekForwardButton_;
    std::shared_ptr<ui::Button> castButton_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> landscape_;
    std::shared_ptr<ui::LayoutConstraint> castWidth_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> portrait_;
    std::shared_ptr<PlayerSliderView> sliderView_;
    base::Subscription renderersSubscription_;
    bool isPlaying_ = false;
    bool showsExtraButton_ = false;
};

} // namespace tavlo::player
