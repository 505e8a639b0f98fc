/*
 * Works out where a card would sit beside its target and picks a position that fits.
 * ChoosePosition tries the preferred positions in order, gets each one's frame from CardFrame and
 * returns the first that passes the checks. The target, the area and the placed cards must share
 * one coordinate space, since their edges are compared directly.
 */
#include "app/shell/onboarding/OnBoardingCardPlacement.h"

#include "app/shell/onboarding/OnBoardingView.h"

#include <algorithm>

namespace tavlo::shell {

ui::Rect OnBoardingCardPlacement::CardFrame(TrianglePosition position, ui::Rect target,
                                            ui::Size size)
{
    const double gap = OnBoardingView::kGap;
    const double centredX = target.midX() - size.width / 2;
    const double centredY = target.midY() - size.height / 2;
    switch (position) {
    // For a target at (100, 200) sized 50 by 40 and a card of 200 by 100, this gives x = 125 - 100
    // = 25 and y = 200 - 16 - 100 = 84.
    case TrianglePosition::Above:
        return {centredX, target.minY() - gap - size.height, size.width, size.height};
    case TrianglePosition::LeftOf:
        return {target.minX() - gap - size.width, centredY, size.width, size.height};
    case TrianglePosition::Below:
        return {centredX, target.maxY() + gap, size.width, size.height};
    case TrianglePosition::RightOf:
        return {target.maxX() + gap, centredY, size.width, size.height};
    case TrianglePosition::Centred:
        break;
    }
    return {centredX, centredY, size.width, size.height};
}

std::optional<TrianglePosition>
OnBoardingCardPlacement::ChoosePosition(const std::vector<TrianglePosition>& preferred,
                                        ui::Rect target, ui::Size size, ui::Rect area,
                                        const std::vector<ui::Rect>& placed)
{
    for (const auto position : preferred) {
        const auto frame = CardFrame(position, target, size);
        // Touching the area's edge still counts as inside.
        const bool inside = frame.minX() >= area.minX() && frame.minY() >= area.minY() &&
                            frame.maxX() <= area.maxX() && frame.maxY() <= area.maxY();
        // A centred card covers its target by design; the others must leave it in sight.
        const bool coversTarget = position != TrianglePosition::Centred && frame.intersects(target);
        const bool coversCard = std::any_of(placed.begin(), placed.end(),
                                            [&](const ui::Rect& r) { return frame.intersects(r); });
        if (inside && !coversTarget && !coversCard)
            return position;
    }
    // Also the result for an empty preference list; no position is forced.
    return std::nullopt;
}

} // namespace tavlo::shell
