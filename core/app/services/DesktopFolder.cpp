/*
 * Picks the folder's path from the environment without creating it; a variable set to an empty
 * text counts as not set.
 */
#include "core/app/services/DesktopFolder.h"

#include <cstdlib>

namespace tavlo::app {

std::filesystem::path DesktopFolder(const char* variable, const char* homeFolderName)
{
    if (const char* folder = std::getenv(variable); folder && *folder)
        return folder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / homeFolderName;
    return std::filesystem::temp_directory_path();
}

} // namespace tavlo::app
