#pragma once

#include "platform/device/DocumentChooserTexts.h"
#include "platform/device/DocumentPicker.h"
#include "platform/ui/files/FileChooserViewController.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace tavlo::ui {

class WindowRootHost;

// Chooses documents in the toolkit's own file chooser, presented over the window's top screen.
// Each pick opens in the folder the previous one left (the home folder at first) and takes the
// colours `colors` answers then, so it follows the application's light or dark look. A pick with
// no screen to show on ends without a choice. Main thread.
class ToolkitDocumentChooser : public device::IDocumentChooser {
public:
    using ColorSource = std::function<FileChooserViewController::Colors()>;

    ToolkitDocumentChooser(WindowRootHost& host, device::DocumentChooserTexts texts,
                           ColorSource colors = {});

    void Present(std::shared_ptr<device::DocumentPicker> picker) override;
    // The chooser presented last, while it is there.
    std::shared_ptr<FileChooserViewController> Shown() const { return shown_.lock(); }

private:
    WindowRootHost& host_;
    std::weak_ptr<const void> hostAlive_;
    device::DocumentChooserTexts texts_;
    ColorSource colors_;
    std::shared_ptr<std::filesystem::path> lastFolder_;
    std::weak_ptr<FileChooserViewController> shown_;
};

} // namespace tavlo::ui
