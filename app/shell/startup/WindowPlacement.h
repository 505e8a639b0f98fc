#pragma once

#include "platform/base/Preferences.h"
#include "platform/device/DeviceInformation.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlo::shell {

// A screen's usable area (without panels and docks), in the desktop's coordinates.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The frame the window manager draws around the window (title bar, borders), thickness per edge.
struct WindowFrameSize {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where the window was and how large, kept in the preferences per device kind (under
// "window.<kind>.x", ".y", ".width", ".height") so the next run opens it the same way. A first
// run opens at the device kind's size, centred.
struct WindowPlacement {
    // Smaller windows are not restored (a broken value must not hide the window).
    static constexpr int kMinimumSide = 200;

    std::optional<int> x;
    std::optional<int> y;
    int width = 0;
    int height = 0;

    static WindowPlacement Load(const base::Preferences& preferences,
                                device::UserInterfaceIdiom idiom);
    void Save(base::Preferences& preferences, device::UserInterfaceIdiom idiom) const;
    static std::string Key(device::UserInterfaceIdiom idiom, const char* member);
    // The size a first run opens at for a device kind, in points.
    static WindowPlacement DefaultFor(device::UserInterfaceIdiom idiom);

    // The placement moved and shrunk so that the window with its frame lies inside one screen's
    // usable area: the screen that shows most of a remembered place (the first screen when none
    // does, or when there is no place yet, where the window is then centred). A place that no
    // longer fits, because a screen went or became smaller, comes back on screen. Unchanged when
    // no screen is known.
    WindowPlacement FittedTo(const std::vector<ScreenArea>& screens,
                             WindowFrameSize frame = {}) const;
};

} // namespace tavlo::shell
