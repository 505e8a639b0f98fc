#pragma once

#include "platform/device/DocumentChooserTexts.h"
#include "platform/device/DocumentPicker.h"
#include "platform/ui/Color.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/files/FolderListing.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tavlo::ui {

class Button;
class Image;
class Label;
class SegmentedControl;
class TableView;

// A file chooser drawn with the toolkit, for desktops without a file chooser portal: the
// folders and files of one folder (only the picker's types, or every file), up to the parent
// folder and home, Open and Cancel. A folder row opens the folder; a file row selects the file,
// and a second tap, Open or Return chooses it. Cancel, Escape or a dismissal end the pick
// without a choice. Main thread.
class FileChooserViewController : public ViewController {
public:
    struct Colors {
        Color background;
        Color bar;
        Color text;
        Color secondaryText;
        Color accent;
        Color separator;
        static Colors Light();
    };

    FileChooserViewController(std::shared_ptr<device::DocumentPicker> picker,
                              device::DocumentChooserTexts texts, std::filesystem::path folder,
                              Colors colors = Colors::Light());
    ~FileChooserViewController() override;

    // The user's home folder ($HOME), the root when none is set.
    static std::filesystem::path HomeFolder();
    // "512 bytes", "12 KB", "1.4 MB", "2.1 GB".
    static std::string SizeText(std::uintmax_t bytes);

    const FolderListing& listing() const { return listing_; }
    const std::filesystem::path& folder() const { return listing_.folder; }
    const std::optional<std::filesystem::path>& selectedFile() const { return selected_; }

    // What the controls do.
    void showFolder(std::filesystem::path folder);
    void goUp();
    void goHome();
    void setShowsAllFiles(bool all);
    void chooseRow(int row);
    void open();
    void cancel();
    // Told each folder the user moves to, so the next chooser can open there.
    std::function<void(const std::filesystem::path&)> folderShown;

    TableView& table() { return *table_; }
    Button& openButton() { return *openButton_; }
    Button& cancelButton() { return *cancelButton_; }
    Button& upButton() { return *upButton_; }
    Button& homeButton() { return *homeButton_; }
    SegmentedControl& filterControl() { return *filter_; }
    Label& folderLabel() { return *folderLabel_; }
    // Says why the list is empty; hidden when it is not.
    Label& messageLabel() { return *message_; }

    void loadView() override;
    void viewDidDisappear(bool animated) override;
    bool handleKey(const KeyEvent& event) override;

    class Rows;

private:
    void layoutChooser();
    void reload();
    void finish();

    std::shared_ptr<device::DocumentPicker> picker_;
    device::DocumentChooserTexts texts_;
    Colors colors_;
    bool showsAll_ = false;
    FolderListing listing_;
    std::optional<std::filesystem::path> selected_;
    std::shared_ptr<Rows> rows_;
    std::shared_ptr<Image> folderIcon_, fileIcon_;
    std::shared_ptr<Label> heading_, folderLabel_, message_;
    std::shared_ptr<Button> cancelButton_, openButton_, upButton_, homeButton_;
    std::shared_ptr<SegmentedControl> filter_;
    std::shared_ptr<TableView> table_;
    std::shared_ptr<View> barLine_, toolsLine_;
};

} // namespace tavlo::ui
