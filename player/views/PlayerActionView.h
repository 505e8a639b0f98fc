#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/VisualEffectView.h"
#include "player/views/PlayerIcons.h"

#include <memory>

namespace tavlo::player {

// A pill of two blurred segments side by side, each with one icon button: the left one (extra
// dark, white icon) closes, the right one (dark) runs the owner's second action. It is anchored
// at the view's top-leading corner, two segments of 60 points wide; the owner places and sizes
// the view.
class ActionPillView : public ui::View {
public:
    struct Metrics {
        double cornerRadius;
        double segmentHeight;
        double leftButtonSide;
        double rightButtonSide;
    };
    ActionPillView(PlayerIcons::Icon rightIcon, Metrics metrics);

    void layoutSubviews() override;

    ui::Button& LeftButton() { return *leftButton_; }
    ui::Button& RightButton() { return *rightButton_; }
    ui::View& LeftSegment() { return *leftSegment_; }
    ui::View& RightSegment() { return *rightSegment_; }

    std::shared_ptr<mvvm::ICommand> LeftActionCommand;
    std::shared_ptr<mvvm::ICommand> RightActionCommand;

private:
    Metrics metrics_;
    std::shared_ptr<ui::VisualEffectView> leftSegment_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::VisualEffectView> rightSegment_;
    std::shared_ptr<ui::Button> rightButton_;
};

// The full-screen player's pill: close, and switch the picture between its own shape and filling
// the screen. Segments of 60 x 48 with 40 and 34 point buttons.
class PlayerActionView : public ActionPillView {
public:
    PlayerActionView();
};

// The mini player's pill: close and expand to full screen, with smaller corners. Its segments
// are as high as the 30 points the mini player gives it, so nothing hangs over the picture.
class MiniPlayerActionView : public ActionPillView {
public:
    static constexpr double kCornerRadius = 8.0;
    MiniPlayerActionView();
};

} // namespace tavlo::player
