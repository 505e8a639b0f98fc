#pragma once

#include <string>

namespace tavlo::ui {

// Opens a file or folder with the desktop's default application through xdg-open. The path
// is passed as one argument to the program (no shell), and a path that could be read as an
// option is refused.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Answers whether xdg-open could be started.
    virtual bool open(const std::string& path);
};

} // namespace tavlo::ui
