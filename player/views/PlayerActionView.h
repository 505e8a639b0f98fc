#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/VisualEffectView.h"
#include "player/views/PlayerIcons.h"

#include <memory>

namespace tavlo::player {

// A pill of two blurred segments side by side, each with one icon button: the left one (extra
// dark, white icon) closes, the right one (dark) runs the owner's second action. It is anchored
// at the view's top-leading corner, 120 x 48 points; the owner places and sizes the view.
class ActionPillView : public ui::View {
public:
    ActionPillView(PlayerIcons::Icon rightIcon, double cornerRadius);

    void layoutSubviews() override;

    ui::Button& LeftButton() { return *leftButton_; }
    ui::Button& RightButton() { return *rightButton_; }
    ui::View& LeftSegment() { return *leftSegment_; }
    ui::View& RightSegment() { return *rightSegment_; }

    std::shared_ptr<mvvm::ICommand> LeftActionCommand;
    std::shared_ptr<mvvm::ICommand> RightActionCommand;

private:
    double cornerRadius_;
    std::shared_ptr<ui::VisualEffectView> leftSegment_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::VisualEffectView> rightSegment_;
    std::shared_ptr<ui::Button> rightButton_;
};

// The full-screen player's pill: close and make the player small.
class PlayerActionView : public ActionPillView {
public:
    PlayerActionView();
};

// The mini player's pill: close and expand to full screen, with smaller corners.
class MiniPlayerActionView : public ActionPillView {
public:
    static constexpr double kCornerRadius = 8.0;
    MiniPlayerActionView();
};

} // namespace tavlo::player
