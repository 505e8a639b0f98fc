#pragma once

#include "platform/mvvm/Color.h"
#include "platform/ui/Color.h"

namespace tavlo::ui {

// The MVVM layer's platform-neutral colour as the toolkit's colour, and back.
constexpr Color ColorFromNeutral(const mvvm::Color& c)
{
    return Color::rgba(c.Red, c.Green, c.Blue, c.Alpha);
}

constexpr mvvm::Color NeutralFromColor(const Color& c)
{
    return mvvm::Color::FromRgb(c.red, c.green, c.blue, c.alpha);
}

} // namespace tavlo::ui
