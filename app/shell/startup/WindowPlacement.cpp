/*
 * Keeps a window's size and place between runs, separately for each device idiom, and makes them
 * fit the screens present now. Load starts from the idiom's default and replaces size and position
 * independently, each only as a complete pair. FittedTo then returns an adjusted copy, leaving the
 * stored values alone. Width, height, x and y describe the window's own pixels, so the frame is
 * added or taken off wherever they meet a screen's area.
 */
#include "app/shell/startup/WindowPlacement.h"

#include <algorithm>

namespace tavlo::shell {

namespace {

// How much of `a` and `b` overlap, in square units.
long long SharedArea(const ScreenArea& a, const ScreenArea& b)
{
    const long long width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides must be positive before multiplying: areas apart in both directions give, say,
    // -10 and -20, whose product would pass for an overlap of 200.
    return width > 0 && height > 0 ? width * height : 0;
}

// `value` moved into [low, high]; a range too small for it starts at `low`.
int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

WindowPlacement WindowPlacement::DefaultFor(device::UserInterfaceIdiom idiom)
{
    WindowPlacement placement;
    if (idiom == device::UserInterfaceIdiom::Phone) {
        placement.width = 390;
        placement.height = 844;
    } else {
        placement.width = 1180;
        placement.height = 820;
    }
    return placement;
}

std::string WindowPlacement::Key(device::UserInterfaceIdiom idiom, const char* member)
{
    return "window." + device::DeviceInformation::IdiomName(idiom) + "." + member;
}

WindowPlacement WindowPlacement::Load(const base::Preferences& preferences,
                                      device::UserInterfaceIdiom idiom)
{
    auto placement = DefaultFor(idiom);
    const auto width = preferences.GetInt(Key(idiom, "width"));
    const auto height = preferences.GetInt(Key(idiom, "height"));
    // A missing or too small side rejects both, so a stored width is never mixed with a default
    // height.
    if (width && height && *width >= kMinimumSide && *height >= kMinimumSide) {
        placement.width = int(*width);
        placement.height = int(*height);
    }
    const auto x = preferences.GetInt(Key(idiom, "x"));
    const auto y = preferences.GetInt(Key(idiom, "y"));
    if (x && y) {
        placement.x = int(*x);
        placement.y = int(*y);
    }
    return placement;
}

void WindowPlacement::Save(base::Preferences& preferences, device::UserInterfaceIdiom idiom) const
{
    preferences.SetInt(Key(idiom, "width"), width);
    preferences.SetInt(Key(idiom, "height"), height);
    // Without a position the stored x and y are left as they were, and the next Load pairs them
    // with the new size.
    if (x && y) {
        preferences.SetInt(Key(idiom, "x"), *x);
        preferences.SetInt(Key(idiom, "y"), *y);
    }
}

WindowPlacement WindowPlacement::FittedTo(const std::vector<ScreenArea>& screens,
                                          WindowFrameSize frame) const
{
    if (screens.empty())
        return *this;
    // The first screen is the fallback when there is no position or the window overlaps no screen;
    // on equal overlap the earlier screen wins.
    const ScreenArea* screen = &screens.front();
    if (x && y) {
        const ScreenArea window{*x - frame.left, *y - frame.top, width + frame.left + frame.right,
                                height + frame.top + frame.bottom};
        long long best = 0;
        for (const auto& candidate : screens)
            if (const auto shared = SharedArea(window, candidate); shared > best) {
                best = shared;
                screen = &candidate;
            }
    }
    // The part of the screen the window's own pixels may take, its frame around them.
    const ScreenArea inside{screen->x + frame.left, screen->y + frame.top,
                            std::max(1, screen->width - frame.left - frame.right),
                            std::max(1, screen->height - frame.top - frame.bottom)};
    WindowPlacement fitted = *this;
    fitted.width = std::min(width, inside.width);
    fitted.height = std::min(height, inside.height);
    // The furthest left edge that still keeps the window inside. With a 1920 by 1080 screen at
    // 0,0, a frame of 30 on top only and a window of 1180 by 820, lastX is 740 and lastY is 260,
    // so a stored x of 1000 becomes 740.
    const int lastX = inside.x + inside.width - fitted.width;
    const int lastY = inside.y + inside.height - fitted.height;
    if (x && y) {
        fitted.x = Clamp(*x, inside.x, lastX);
        fitted.y = Clamp(*y, inside.y, lastY);
    } else {
        // With no position the window is centred in the usable area: the same numbers give x 370
        // and y 145.
        fitted.x = inside.x + (inside.width - fitted.width) / 2;
        fitted.y = inside.y + (inside.height - fitted.height) / 2;
    }
    return fitted;
}

} // namespace tavlo::shell
