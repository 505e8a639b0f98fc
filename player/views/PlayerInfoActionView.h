#pragma once

#include "platform/mvvm/ICommand.h"
#include "platform/ui/Button.h"
#include "platform/ui/VisualEffectView.h"

#include <memory>

namespace tavlo::player {

// The pill of three icon buttons at the full-screen player's top trailing corner: from the
// trailing end, the application's own action (information), the audio tracks and the subtitles.
// Three 60 x 48 blurred segments run leftwards from the view's top right corner (180 x 48 in
// all); the outer corners are rounded. Found among its superview's subviews by its tag.
class PlayerInfoActionView : public ui::View {
public:
    static constexpr int InfoActionTag = 12345678;

    PlayerInfoActionView();
    void layoutSubviews() override;

    ui::Button& TrailingButton() { return *trailingButton_; }
    ui::Button& MiddleButton() { return *middleButton_; }
    ui::Button& LeadingButton() { return *leadingButton_; }
    ui::View& TrailingSegment() { return *trailingSegment_; }
    ui::View& LeadingSegment() { return *leadingSegment_; }

    // Left to the application (the full-screen player sets none).
    std::shared_ptr<mvvm::ICommand> FirstActionCommand;
    std::shared_ptr<mvvm::ICommand> AudioTracksCommand;
    std::shared_ptr<mvvm::ICommand> SubtitlesCommand;

private:
    std::shared_ptr<ui::VisualEffectView> trailingSegment_;
    std::shared_ptr<ui::VisualEffectView> middleSegment_;
    std::shared_ptr<ui::VisualEffectView> leadingSegment_;
    std::shared_ptr<ui::Button> trailingButton_;
    std::shared_ptr<ui::Button> middleButton_;
    std::shared_ptr<ui::Button> leadingButton_;
};

} // namespace tavlo::player
