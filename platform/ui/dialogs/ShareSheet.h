#pragma once

#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/DesktopOpener.h"

#include <filesystem>
#include <memory>

namespace tavlo::ui {

// The desktop's share sheet for a file: copy its path, show it in its folder, or open it with
// the default application. An action sheet, so it shows as a popover from its anchor.
class ShareSheet {
public:
    static constexpr const char* kCopyPath = "Copy Path";
    static constexpr const char* kShowInFolder = "Show in Folder";
    static constexpr const char* kOpen = "Open with Default Application";

    static std::shared_ptr<AlertController>
    create(const std::filesystem::path& file, View* anchor,
           std::shared_ptr<DesktopOpener> opener = std::make_shared<DesktopOpener>());
};

} // namespace tavlo::ui
