/*
 * Builds an action sheet whose handlers carry their own copy of the file's path, and leaves
 * presenting it to the caller.
 */
#include "platform/ui/dialogs/ShareSheet.h"

#include "platform/ui/text/Pasteboard.h"

namespace tavlo::ui {

std::shared_ptr<AlertController> ShareSheet::create(const std::filesystem::path& file, View* anchor,
                                                    std::shared_ptr<DesktopOpener> opener)
{
    // Resolved now, so a later change of working directory has no effect; /a/b/../c.txt becomes
    // /a/c.txt. The leading slash also keeps DesktopOpener from refusing a file whose name starts
    // with a dash.
    const auto absolute = std::filesystem::absolute(file).lexically_normal();
    auto sheet = AlertController::create(absolute.filename().string(), std::nullopt,
                                         AlertControllerStyle::ActionSheet);
    sheet->addAction(
        AlertAction::create(kCopyPath, AlertActionStyle::Default, [absolute](AlertAction&) {
            Pasteboard::general().setString(absolute.string());
        }));
    // Opens the parent folder; the file itself is not selected in it.
    sheet->addAction(AlertAction::create(
        kShowInFolder, AlertActionStyle::Default,
        [absolute, opener](AlertAction&) { opener->open(absolute.parent_path().string()); }));
    sheet->addAction(
        AlertAction::create(kOpen, AlertActionStyle::Default,
                            [absolute, opener](AlertAction&) { opener->open(absolute.string()); }));
    sheet->addAction(AlertAction::create("Cancel", AlertActionStyle::Cancel));
    if (auto* popover = sheet->popoverPresentationController())
        popover->sourceView = anchor;
    return sheet;
}

} // namespace tavlo::ui
