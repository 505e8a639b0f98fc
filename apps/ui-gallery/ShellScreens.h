#pragma once

#include <filesystem>
#include <memory>

namespace tavlo::ui {
class ViewController;
}

namespace tavlo::gallery {

// Writes every screen of the application's shell (landing, what's new, the sidebar with its
// menu, the section lists, the settings and the artwork) at the phone and the tablet size into
// `folder`, on demonstration data in the default dark palette.
void WriteShellScreens(const std::filesystem::path& folder, double scale);

// The section lists as a tablet shows them: the list column of a split view, with `detail` (the
// screen of the section opened) beside it in its own navigation stack.
std::shared_ptr<ui::ViewController> SectionListsBeside(std::shared_ptr<ui::ViewController> detail);

} // namespace tavlo::gallery
