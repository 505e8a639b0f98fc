/*
 * Holds explanation cards over a dimmed background and fades them in on a widening schedule. Both
 * AddCard forms add a card hidden and record it in cards_; Start then reveals them in the order
 * they were added, which alone decides each card's delay. A card added after Start stays hidden
 * until Start is called again. Stop removes the cards and empties the list.
 */
#include "app/shell/onboarding/OnBoardingView.h"

#include "platform/ui/LayoutConstraint.h"

namespace tavlo::shell {

OnBoardingView::OnBoardingView()
{
    setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.7));
}

void OnBoardingView::AddCard(std::shared_ptr<BaseOnBoardingChildView> card, ui::View& target,
                             int width, int height)
{
    card->setHidden(true);
    card->setTranslatesAutoresizingMaskIntoConstraints(false);
    std::vector<ui::ConstraintPtr> constraints;
    switch (card->Position()) {
    // The constant is added to the target's edge, so it is negative above and to the left: a
    // target top at 200 puts the card's bottom at 184. Below and to the right it is positive.
    case TrianglePosition::Above:
        constraints = {card->bottomAnchor().constraintEqualTo(target.topAnchor(), -kGap),
                       card->centerXAnchor().constraintEqualTo(target.centerXAnchor())};
        break;
    case TrianglePosition::LeftOf:
        constraints = {card->trailingAnchor().constraintEqualTo(target.leadingAnchor(), -kGap),
                       card->centerYAnchor().constraintEqualTo(target.centerYAnchor())};
        break;
    case TrianglePosition::Below:
        constraints = {card->topAnchor().constraintEqualTo(target.bottomAnchor(), kGap),
                       card->centerXAnchor().constraintEqualTo(target.centerXAnchor())};
        break;
    case TrianglePosition::RightOf:
        constraints = {card->leadingAnchor().constraintEqualTo(target.trailingAnchor(), kGap),
                       card->centerYAnchor().constraintEqualTo(target.centerYAnchor())};
        break;
    case TrianglePosition::Centred:
        constraints = {card->centerXAnchor().constraintEqualTo(target.centerXAnchor()),
                       card->centerYAnchor().constraintEqualTo(target.centerYAnchor())};
        break;
    }
    constraints.push_back(card->widthAnchor().constraintEqualToConstant(width));
    constraints.push_back(card->heightAnchor().constraintEqualToConstant(height));
    addSubview(card);
    layoutIfNeeded();
    // Activated only after addSubview, because the constraints relate the card to a view outside
    // it and the two need a common ancestor.
    ui::LayoutConstraint::activate(constraints);
    // std::move is only a cast here; the pointer is moved inside emplace_back, after Text() has
    // been read.
    cards_.emplace_back(card->Text(), std::move(card));
}

void OnBoardingView::AddCard(std::shared_ptr<BaseOnBoardingChildView> card, int x, int y, int width,
                             int height)
{
    card->setHidden(true);
    // The frame is in the overlay's own coordinates and follows no target.
    card->setFrame({double(x), double(y), double(width), double(height)});
    addSubview(card);
    layoutIfNeeded();
    cards_.emplace_back(card->Text(), std::move(card));
}

double OnBoardingView::DelayOf(std::size_t index)
{
    if (index == 0)
        return kFirstDelay;
    // Index 1 skips the loop and gives 4; index 3 doubles twice, 4 to 8 to 16.
    double delay = kSecondDelay;
    for (std::size_t i = 1; i < index; ++i)
        delay *= 2;
    return delay;
}

void OnBoardingView::Start()
{
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        auto& card = cards_[i].second;
        // Made transparent before it is unhidden, so the card does not show before its fade
        // begins.
        card->setAlpha(0);
        card->setHidden(false);
        ui::View* target = card.get();
        // Every delay counts from this call, not from the end of the previous card's fade.
        ui::View::animate(kFadeDuration, DelayOf(i), ui::AnimationOptions::CurveEaseInOut,
                          [target] { target->setAlpha(1); });
    }
}

void OnBoardingView::Stop()
{
    for (auto& [text, card] : cards_)
        card->removeFromSuperview();
    cards_.clear();
}

} // namespace tavlo::shell
