#pragma once

#include "platform/device/DeviceInformation.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::shell {

// What the command line asks of a run.
struct LaunchOptions {
    enum class Mode { Window, Headless, Help };

    Mode mode = Mode::Window;
    // The device kind to lay out for; none keeps the setting.
    std::optional<device::UserInterfaceIdiom> device;
    // A playlist to add or reload at start, in place of the demo.
    std::optional<std::string> playlist;
    // A `tavlo:` or http(s) address to open (handed to a running Tavlo when there is one).
    std::optional<std::string> openedAddress;
    // Writes the first screen after start-up to this file and stops (a check of the window).
    std::optional<std::filesystem::path> screenshot;
    // Opens the second window, the external screen the video moves to, at start.
    bool secondScreen = false;

    // `arguments` without the program path. Throws std::invalid_argument naming what is wrong.
    static LaunchOptions Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};

} // namespace tavlo::shell
