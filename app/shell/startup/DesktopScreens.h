#pragma once

#include "app/shell/startup/WindowPlacement.h"

#include <vector>

struct SDL_Window;

namespace tavlo::shell {

// The desktop's screens as SDL sees them. Holds SDL's video subsystem while it lives, so the
// screens can be asked before the window exists. Main thread.
class DesktopScreens {
public:
    DesktopScreens();
    ~DesktopScreens();
    DesktopScreens(const DesktopScreens&) = delete;
    DesktopScreens& operator=(const DesktopScreens&) = delete;

    // The usable area of each screen, the first screen first; empty when none is known or the
    // window is drawn off screen.
    std::vector<ScreenArea> UsableAreas() const;
    // The frame around `window` once the window manager has drawn one; zero without one.
    static WindowFrameSize FrameOf(SDL_Window* window);

private:
    bool started_ = false;
};

} // namespace tavlo::shell
