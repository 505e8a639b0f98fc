#pragma once

#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace tavlo::player {

// Shows and hides a player view's overlay controls together: fades of 0.3 seconds, a one-shot
// hide after the auto-hide delay, and the busy flag that keeps taps from toggling while a hide
// is armed or a fade runs. Controls whose tag is excluded stay hidden when the others show.
// Both player views use one. Main thread only.
class PlayerControlsFader : public std::enable_shared_from_this<PlayerControlsFader> {
public:
    // `autoHide` runs when the armed hide fires (the view's own HideControls, so that an
    // override in a derived view runs).
    explicit PlayerControlsFader(std::function<void()> autoHide);
    ~PlayerControlsFader();
    PlayerControlsFader(const PlayerControlsFader&) = delete;
    PlayerControlsFader& operator=(const PlayerControlsFader&) = delete;

    std::vector<std::shared_ptr<ui::View>>& Views() { return views_; }
    std::set<int>& ExcludedTags() { return excludedTags_; }
    bool IsBusy() const { return isBusy_; }
    // Every control that may show is shown at full alpha.
    bool AreVisible() const;

    void Hide(bool animated);
    // Animated: fades in, then arms the auto-hide. At once: shows and arms nothing.
    void Show(bool animated);
    // Shown controls fade out, hidden ones appear at once.
    void Toggle();
    // Arms the hide unless busy or already armed.
    void ScheduleAutoHide();
    bool IsAutoHideArmed() const { return timer_ && timer_->isValid(); }

private:
    std::vector<ui::View*> Candidates() const;

    std::function<void()> autoHide_;
    std::vector<std::shared_ptr<ui::View>> views_;
    std::set<int> excludedTags_;
    std::shared_ptr<ui::Timer> timer_;
    bool isBusy_ = false;
};

} // namespace tavlo::player
