#pragma once

#include <filesystem>

namespace tavlo::app {

// A folder of the user's own that the desktop names: the XDG user-directory variable when it is
// set (e.g. XDG_VIDEOS_DIR), else `homeFolderName` in the home folder, else the temporary folder.
std::filesystem::path DesktopFolder(const char* variable, const char* homeFolderName);

} // namespace tavlo::app
