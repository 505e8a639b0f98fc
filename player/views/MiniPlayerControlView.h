#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/ui/VisualEffectView.h"
#include "player/views/PlayerSliderView.h"

#include <memory>

namespace tavlo::player {

// The strip along the mini player's bottom: play/pause on the leading side and the time slider
// in its inline layout filling the rest, on a dark blur. Main thread only.
class MiniPlayerControlView : public ui::View {
public:
    MiniPlayerControlView();

    PlayerSliderView& SliderView() { return *sliderView_; }
    ui::Button& PlayPauseButton() { return *playPauseButton_; }
    bool IsPlaying() const { return isPlaying_; }
    void SetIsPlaying(bool value);
    // Shows or hides the slider control; the time labels stay.
    void SetShowsSlider(bool value);

    std::shared_ptr<mvvm::ICommand> PlayPauseCommand;

private:
    std::shared_ptr<ui::VisualEffectView> background_;
    std::shared_ptr<ui::StackView> buttonStack_;
    std::shared_ptr<ui::Button> playPauseButton_;
    std::shared_ptr<PlayerSliderView> sliderView_;
    bool isPlaying_ = false;
};

} // namespace tavlo::player
