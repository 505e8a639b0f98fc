/*
 * Hands each pick to a new FileChooserViewController over the window's top view controller. The
 * chooser reports its folder back into a path shared with this object, and the next pick starts
 * there.
 */
#include "platform/ui/files/ToolkitDocumentChooser.h"

#include "platform/ui/controllers/WindowRootHost.h"

namespace tavlo::ui {

ToolkitDocumentChooser::ToolkitDocumentChooser(WindowRootHost& host,
                                               device::DocumentChooserTexts texts,
                                               ColorSource colors)
    : host_(host), hostAlive_(host.lifetime()), texts_(std::move(texts)),
      colors_(std::move(colors)), lastFolder_(std::make_shared<std::filesystem::path>())
{}

void ToolkitDocumentChooser::Present(std::shared_ptr<device::DocumentPicker> picker)
{
    if (!picker)
        return;
    // The host is held as a plain reference, so its lifetime token is checked before it is used.
    ViewController* top = hostAlive_.expired() ? nullptr : host_.topViewController();
    if (!top) {
        picker->Cancel();
        return;
    }
    auto chooser = std::make_shared<FileChooserViewController>(
        picker, texts_, *lastFolder_,
        colors_ ? colors_() : FileChooserViewController::Colors::Light());
    // The callback holds the shared path and not this object, so it stays valid if the chooser
    // outlives it.
    chooser->folderShown = [last = lastFolder_](const std::filesystem::path& folder) {
        *last = folder;
    };
    shown_ = chooser;
    top->presentViewController(chooser, true);
}

} // namespace tavlo::ui
