#pragma once

#include "platform/host/HostWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace tavlo::host {

// The desktop's stand-in for an external screen: a second window, on the second display when
// there is one. Whoever shows video there (the playback integration) puts its views in root().
// Create it on the main thread after the main window; the main window's loop serves it too.
class ExternalDisplay {
public:
    static constexpr const char* kArgument = "--second-screen";
    // True when the command line asks for it or SDL sees more than one display.
    static bool isWanted(const std::vector<std::string>& arguments);
    static int displayCount();

    explicit ExternalDisplay(std::string title = "Tavlo - second screen");
    ui::Window& root() { return window_->root(); }
    HostWindow& window() { return *window_; }

private:
    std::unique_ptr<HostWindow> window_;
};

} // namespace tavlo::host
