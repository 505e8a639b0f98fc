#pragma once

#include "platform/ui/Image.h"

#include <memory>
#include <string>

namespace tavlo::shell {

// The shell's icons, drawn as vector shapes in white so that image views tint them. Names the
// application uses: "menu-live", "menu-films", "menu-third", "menu-recents", "menu-series",
// "menu-downloads", "menu-settings", "menu-button", "tab-live", "tab-films", "tab-series",
// "settings-recents", "settings-streaming", "settings-social", "settings-support"; any other
// name gives a plain dot, so a missing icon never leaves a hole in a row.
class ShellIcons {
public:
    static std::shared_ptr<ui::Image> Named(const std::string& name, double pointSize = 28);
};

} // namespace tavlo::shell
