#pragma once

#include "platform/base/Preferences.h"
#include "platform/device/DeviceInformation.h"

#include <optional>
#include <string>

namespace tavlo::shell {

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
};

} // namespace tavlo::shell
