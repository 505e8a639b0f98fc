/*
 * Asks SDL for the screens' usable areas and a window's borders, and answers with an empty list or
 * a zero frame where SDL cannot tell.
 */
#include "app/shell/startup/DesktopScreens.h"

#include <SDL.h>

#include <string_view>

namespace tavlo::shell {

// SDL counts the starts of a subsystem, so the destructor undoes just this one, and only if it
// succeeded.
DesktopScreens::DesktopScreens() : started_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
{}

DesktopScreens::~DesktopScreens()
{
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<ScreenArea> DesktopScreens::UsableAreas() const
{
    std::vector<ScreenArea> areas;
    if (!started_)
        return areas;
    // The off-screen drivers' screen is a made-up size that no window has to fit.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")
        return areas;
    const int count = SDL_GetNumVideoDisplays();
    // A screen that cannot be read or has no area is left out, so a position in the list need not
    // be SDL's display index.
    for (int display = 0; display < count; ++display) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
            areas.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return areas;
}

WindowFrameSize DesktopScreens::FrameOf(SDL_Window* window)
{
    WindowFrameSize frame;
    // A failed call gives a fresh zero frame, whatever the members hold by then.
    if (!window ||
        SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return {};
    return frame;
}

} // namespace tavlo::shell
