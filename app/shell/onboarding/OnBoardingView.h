#pragma once

#include "app/shell/onboarding/BaseOnBoardingChildView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavlo::shell {

// The onboarding's dimmed overlay: it places explanation cards next to the views they explain
// and fades them in one after another, 1 s, 4 s, 8 s, 16 s … after Start. Stop takes every card
// away, so cards that had not appeared never do. Main thread only.
class OnBoardingView : public ui::View {
public:
    // The gap between a card and its target.
    static constexpr double kGap = 16;
    static constexpr double kFadeDuration = 0.5;
    static constexpr double kFirstDelay = 1;
    static constexpr double kSecondDelay = 4;

    OnBoardingView();

    // Adds a card beside `target`, which must be in the same window, at the card's position.
    void AddCard(std::shared_ptr<BaseOnBoardingChildView> card, ui::View& target, int width,
                 int height);
    // Adds a card at a fixed frame in the overlay.
    void AddCard(std::shared_ptr<BaseOnBoardingChildView> card, int x, int y, int width,
                 int height);
    void Start();
    void Stop();

    // When the card at `index` starts to fade in, in seconds after Start.
    static double DelayOf(std::size_t index);
    const std::vector<std::pair<std::string, std::shared_ptr<BaseOnBoardingChildView>>>&
    Cards() const
    {
        return cards_;
    }

private:
    std::vector<std::pair<std::string, std::shared_ptr<BaseOnBoardingChildView>>> cards_;
};

} // namespace tavlo::shell
