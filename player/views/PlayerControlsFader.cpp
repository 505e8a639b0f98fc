/*
 * Fades a set of views in and out and tracks whether that is under way or pending. A finished
 * animated Show arms the timer, the timer calls autoHide_, and the owner's callback is expected to
 * end in Hide, which clears the busy flag. The object must be owned by a shared_ptr: otherwise
 * weak_from_this is empty and the completions do nothing.
 */
#include "player/views/PlayerControlsFader.h"

#include "player/views/BasePlayerView.h"

#include <algorithm>

namespace tavlo::player {

PlayerControlsFader::PlayerControlsFader(std::function<void()> autoHide)
    : autoHide_(std::move(autoHide))
{}

PlayerControlsFader::~PlayerControlsFader()
{
    if (timer_)
        timer_->invalidate();
}

std::vector<ui::View*> PlayerControlsFader::Candidates() const
{
    std::vector<ui::View*> candidates;
    for (const auto& view : views_)
        if (!excludedTags_.contains(view->tag()))
            candidates.push_back(view.get());
    return candidates;
}

bool PlayerControlsFader::AreVisible() const
{
    // With no candidates the answer is true, so Toggle then hides.
    const auto candidates = Candidates();
    return std::none_of(candidates.begin(), candidates.end(),
                        [](ui::View* view) { return view->isHidden() || view->alpha() < 1; });
}

void PlayerControlsFader::Hide(bool animated)
{
    std::weak_ptr<PlayerControlsFader> weak = weak_from_this();
    // Applies to all views, excluded ones too, whereas Show touches only the candidates. Hiding
    // waits for the end of the fade, or the fade would not be seen.
    auto done = [weak](bool) {
        if (auto self = weak.lock()) {
            for (const auto& view : self->views_)
                view->setHidden(true);
            self->isBusy_ = false;
        }
    };
    if (!animated) {
        done(true);
        return;
    }
    ui::View::animate(
        BasePlayerView::FadeDuration,
        [this] {
            isBusy_ = true;
            for (const auto& view : views_)
                view->setAlpha(0);
        },
        done);
}

void PlayerControlsFader::Show(bool animated)
{
    auto show = [this] {
        for (ui::View* view : Candidates()) {
            view->setHidden(false);
            // Needed because an animated Hide leaves alpha at 0.
            view->setAlpha(1);
        }
    };
    if (!animated) {
        show();
        return;
    }
    std::weak_ptr<PlayerControlsFader> weak = weak_from_this();
    ui::View::animate(
        BasePlayerView::FadeDuration,
        [this, show] {
            isBusy_ = true;
            show();
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                // Cleared first, since ScheduleAutoHide returns while busy.
                self->isBusy_ = false;
                self->ScheduleAutoHide();
            }
        });
}

void PlayerControlsFader::Toggle()
{
    if (!AreVisible())
        Show(false);
    else
        Hide(true);
}

void PlayerControlsFader::ScheduleAutoHide()
{
    if (isBusy_ || IsAutoHideArmed())
        return;
    // Stays set while the timer waits, until a Hide or animated Show completes.
    isBusy_ = true;
    std::weak_ptr<PlayerControlsFader> weak = weak_from_this();
    timer_ = ui::Timer::scheduledTimer(BasePlayerView::AutoHideDelay.TotalSeconds(), false,
                                       [weak](ui::Timer&) {
                                           if (auto self = weak.lock())
                                               self->autoHide_();
                                       });
}

} // namespace tavlo::player
