#pragma once

#include "app/shell/settingsforms/FormPalette.h"
#include "core/app/texts/TextService.h"
#include "platform/device/DocumentChooserTexts.h"
#include "platform/ui/files/FileChooserViewController.h"

#include <memory>
#include <string>

namespace tavlo::di {
class ServiceCollection;
}
namespace tavlo::ui {
class WindowRootHost;
}

namespace tavlo::shell {

// The file chooser's words for choosing a playlist file, from the text table.
device::DocumentChooserTexts PlaylistFileChooserTexts(app::TextService& texts);
// The toolkit's file chooser in the application's colours.
ui::FileChooserViewController::Colors FileChooserColors(const FormPalette& palette);

// Registers the import of files chosen by the user: the file chooser (the desktop's, through
// the XDG desktop portal on the session bus at `busAddress` or the user's; else, and whenever the
// portal does not answer, the toolkit's own over the window, in the application's colours), the
// document import into the application's import folder, and the playlist file import the
// playlist tiles offer. The chooser is made on first use; without a session bus it says so once
// in the log then.
void AddDocumentImport(di::ServiceCollection& services, ui::WindowRootHost& host,
                       std::string busAddress = {});

} // namespace tavlo::shell
