#pragma once

#include <string>

namespace tavlo::device {

// The words a file chooser shows, given by the application (they name what is chosen).
struct DocumentChooserTexts {
    std::string title = "Choose a File";
    // The name of the filter that shows only the accepted document types.
    std::string filterName = "Documents";
    std::string allFilesName = "All Files";
    std::string open = "Open";
    std::string cancel = "Cancel";
    std::string home = "Home";
    std::string up = "Up";
    // Shown in a folder with nothing to choose, and in one that cannot be read.
    std::string emptyFolder = "Nothing to choose in this folder";
    std::string unreadableFolder = "This folder cannot be read";
};

} // namespace tavlo::device
