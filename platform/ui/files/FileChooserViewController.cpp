/*
 * Lets the user walk through folders and hand one file to a document picker, or cancel the pick.
 * Each move reads a fresh listing into listing_, and reload() then brings the labels, buttons and
 * table in line with it; Rows serves the same listing to the table and sends taps to chooseRow().
 * Navigation also works before the view is loaded, because the controls are touched only once they
 * exist. A pick ends through open(), cancel() or the view's disappearance, which cancels only a
 * picker that has not finished.
 */
#include "platform/ui/files/FileChooserViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <cairo.h>
#include <fmt/format.h>

#include <cstdlib>

namespace tavlo::ui {

namespace {

constexpr double kChooserBarHeight = 56;
constexpr double kChooserMargin = 16;
constexpr double kToolsHeight = 48;
constexpr double kFolderLineHeight = 28;
constexpr double kEntryRowHeight = 48;
constexpr double kIconSide = 28;
// Narrower than this, the filter takes a row of its own.
constexpr double kOneToolRowWidth = 460;
constexpr double kFilterWidth = 240;
// Registration and dequeuing must use the same identifier.
constexpr const char* kEntryCell = "FileChooserEntry";

// The chooser's view: it lays its parts out whenever its size changes.
class ChooserView : public View {
public:
    std::function<void()> onLayout;
    void layoutSubviews() override
    {
        View::layoutSubviews();
        if (onLayout)
            onLayout();
    }
};

// A folder (tab and body) or a document (a page with a folded corner and lines of text),
// drawn at twice the point size for sharp edges on dense screens.
std::shared_ptr<Image> EntryIcon(bool folder, Color colour)
{
    // The bitmap is 56 pixels square, but cairo_scale lets the shapes below be written in the
    // 28-point square of the icon.
    constexpr double scale = 2;
    const int side = int(kIconSide * scale);
    std::vector<std::uint32_t> pixels(std::size_t(side) * std::size_t(side), 0);
    // Cairo draws straight into the vector, so its storage must not move until the surface is
    // destroyed. The zeroed pixels start out fully transparent.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, side, side, side * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
    if (folder) {
        cairo_move_to(cr, 3, 7);
        cairo_line_to(cr, 11, 7);
        cairo_line_to(cr, 13.5, 9.5);
        cairo_line_to(cr, 25, 9.5);
        cairo_line_to(cr, 25, 23);
        cairo_line_to(cr, 3, 23);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, 7, 3.5);
        cairo_line_to(cr, 16.5, 3.5);
        cairo_line_to(cr, 22, 9);
        cairo_line_to(cr, 22, 24.5);
        cairo_line_to(cr, 7, 24.5);
        cairo_close_path(cr);
        // The fold and the text lines join the page outline in one path, so the single stroke
        // below draws them all.
        cairo_move_to(cr, 16.5, 3.5);
        cairo_line_to(cr, 16.5, 9);
        cairo_line_to(cr, 22, 9);
        for (double y : {13.5, 17.0, 20.5}) {
            cairo_move_to(cr, 10, y);
            cairo_line_to(cr, 19, y);
        }
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    // Flushing finishes any pending drawing in the pixels before they are moved into the image.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return std::make_shared<Image>(side, side, std::move(pixels), scale);
}

std::shared_ptr<View> Hairline(Color colour)
{
    auto line = std::make_shared<View>();
    line->setBackgroundColor(colour);
    return line;
}

} // namespace

// The rows of the listing, and what a tap on one does.
class FileChooserViewController::Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Holds a plain reference, so it must not be used after the chooser that owns it is gone.
    explicit Rows(FileChooserViewController& chooser) : chooser_(chooser) {}

    int numberOfRowsInSection(TableView&, int) override
    {
        return int(chooser_.listing_.entries.size());
    }

    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath indexPath) override
    {
        // Cells are reused, so every property is set for both kinds of row. Otherwise a file could
        // show the arrow left by a folder, or a folder the size left by a file.
        auto cell = table.dequeueReusableCell(kEntryCell, indexPath);
        const auto& entry = chooser_.listing_.entries.at(std::size_t(indexPath.row));
        const auto& colors = chooser_.colors_;
        cell->setBackgroundColor(colors.background);
        cell->textLabel().setText(entry.name);
        cell->textLabel().setTextColor(colors.text);
        cell->textLabel().setFont(Font::systemFont(16));
        // Cutting the middle keeps both the start of the name and its extension in sight.
        cell->textLabel().setLineBreakMode(LineBreakMode::ByTruncatingMiddle);
        cell->detailTextLabel().setText(entry.isFolder ? "" : SizeText(entry.size));
        cell->detailTextLabel().setTextColor(colors.secondaryText);
        cell->detailTextLabel().setFont(Font::systemFont(14));
        cell->imageView().setImage(entry.isFolder ? chooser_.folderIcon_ : chooser_.fileIcon_);
        cell->setAccessoryType(entry.isFolder ? TableViewCellAccessoryType::DisclosureIndicator
                                              : TableViewCellAccessoryType::None);
        auto selection = std::make_shared<View>();
        selection->setBackgroundColor(colors.accent.withAlphaComponent(0.22));
        cell->setSelectedBackgroundView(std::move(selection));
        return cell;
    }

    double heightForRow(TableView&, IndexPath) override { return kEntryRowHeight; }

    void didSelectRow(TableView&, IndexPath indexPath) override
    {
        chooser_.chooseRow(indexPath.row);
    }

private:
    FileChooserViewController& chooser_;
};

FileChooserViewController::Colors FileChooserViewController::Colors::Light()
{
    // The values follow the field order of Colors: background, bar, text, secondary text, accent,
    // separator.
    return {Color::rgba8(255, 255, 255), Color::rgba8(247, 247, 250), Color::rgba8(28, 28, 30),
            Color::rgba8(120, 120, 128), Color::rgba8(0, 122, 255),   Color::rgba8(216, 216, 222)};
}

std::filesystem::path FileChooserViewController::HomeFolder()
{
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    return "/";
}

// Units are decimal: 1,400,000 bytes becomes 1400 KB, then 1.4, shown as "1.4 MB". Values below 10
// keep one decimal and larger ones none, so 12,000 bytes is "12 KB". Sizes beyond the last unit
// stay in TB.
std::string FileChooserViewController::SizeText(std::uintmax_t bytes)
{
    if (bytes < 1000)
        return fmt::format("{} bytes", bytes);
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1000;
    std::size_t unit = 0;
    while (value >= 1000 && unit + 1 < std::size(units)) {
        value /= 1000;
        ++unit;
    }
    return value < 10 ? fmt::format("{:.1f} {}", value, units[unit])
                      : fmt::format("{:.0f} {}", value, units[unit]);
}

FileChooserViewController::FileChooserViewController(std::shared_ptr<device::DocumentPicker> picker,
                                                     device::DocumentChooserTexts texts,
                                                     std::filesystem::path folder, Colors colors)
    : picker_(std::move(picker)), texts_(std::move(texts)), colors_(colors)
{
    setTitle(texts_.title);
    setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    setPreferredContentSize({600, 640});
    // Reading here makes listing() usable before the view loads. folderShown is not called for
    // this first folder. Without a picker the type list is empty, which lets every file through.
    listing_ = FolderListing::Read((folder.empty() ? HomeFolder() : folder).lexically_normal(),
                                   picker_ ? picker_->DocumentTypes() : std::vector<std::string>{},
                                   showsAll_);
}

FileChooserViewController::~FileChooserViewController() = default;

void FileChooserViewController::loadView()
{
    auto root = std::make_shared<ChooserView>();
    root->setBackgroundColor(colors_.background);
    // Drawn once and shared by all rows, so both icons must exist before the table asks for cells.
    folderIcon_ = EntryIcon(true, colors_.accent);
    fileIcon_ = EntryIcon(false, colors_.secondaryText);

    heading_ = std::make_shared<Label>(texts_.title);
    heading_->setFont(Font::systemFont(17, FontWeight::Semibold));
    heading_->setTextColor(colors_.text);
    heading_->setTextAlignment(TextAlignment::Center);
    auto barButton = [this](const std::string& title, FontWeight weight) {
        auto button = Button::create();
        button->setTitle(title);
        button->titleLabel().setFont(Font::systemFont(17, weight));
        button->setTitleColor(colors_.accent);
        button->setTitleColor(colors_.secondaryText.withAlphaComponent(0.6),
                              ControlState::Disabled);
        return button;
    };
    cancelButton_ = barButton(texts_.cancel, FontWeight::Regular);
    // This handler and those below capture this without owning it, so the controls must not fire
    // after the controller is gone.
    cancelButton_->addAction(ControlEvent::TouchUpInside, [this](Control&) { cancel(); });
    openButton_ = barButton(texts_.open, FontWeight::Semibold);
    openButton_->addAction(ControlEvent::TouchUpInside, [this](Control&) { open(); });
    upButton_ = barButton("\u2039 " + texts_.up, FontWeight::Regular);
    upButton_->addAction(ControlEvent::TouchUpInside, [this](Control&) { goUp(); });
    homeButton_ = barButton(texts_.home, FontWeight::Regular);
    homeButton_->addAction(ControlEvent::TouchUpInside, [this](Control&) { goHome(); });
    filter_ = SegmentedControl::create({texts_.filterName, texts_.allFilesName});
    filter_->setSelectedSegmentIndex(showsAll_ ? 1 : 0);
    filter_->addAction(ControlEvent::ValueChanged, [this](Control&) {
        setShowsAllFiles(filter_->selectedSegmentIndex() == 1);
    });
    folderLabel_ = std::make_shared<Label>();
    folderLabel_->setFont(Font::systemFont(13));
    folderLabel_->setTextColor(colors_.secondaryText);
    // Cutting the head keeps the end of the path, where the current folder's name is.
    folderLabel_->setLineBreakMode(LineBreakMode::ByTruncatingHead);

    rows_ = std::make_shared<Rows>(*this);
    table_ = std::make_shared<TableView>();
    table_->setBackgroundColor(colors_.background);
    table_->registerCell(
        kEntryCell, [] { return std::make_shared<TableViewCell>(TableViewCellStyle::Value1); });
    // One object fills both roles; rows_ keeps it alive alongside the table.
    table_->setDataSource(rows_);
    table_->setDelegate(rows_);
    message_ = std::make_shared<Label>();
    message_->setFont(Font::systemFont(15));
    message_->setTextColor(colors_.secondaryText);
    message_->setTextAlignment(TextAlignment::Center);
    message_->setNumberOfLines(0);
    barLine_ = Hairline(colors_.separator);
    toolsLine_ = Hairline(colors_.separator);

    // Must be added first: layoutChooser() finds the bar as the front subview, and it has to lie
    // behind the labels and buttons.
    auto bar = std::make_shared<View>();
    bar->setBackgroundColor(colors_.bar);
    bar->setTag(1);
    for (auto view : std::vector<std::shared_ptr<View>>{bar, heading_, cancelButton_, openButton_,
                                                        barLine_, upButton_, homeButton_, filter_,
                                                        folderLabel_, toolsLine_, table_, message_})
        root->addSubview(view);
    root->onLayout = [this] { layoutChooser(); };
    setView(root);
    // Has to follow setView(), since reload() leaves the controls alone until the view is loaded.
    reload();
}

void FileChooserViewController::layoutChooser()
{
    const Rect b = view().bounds();
    const double top = view().safeAreaInsets().top;
    auto& bar = *view().subviews().front();
    // The bar covers the title, tools and folder rows: 56 + 48 + 28 = 132 points below the safe
    // area, or 180 when the filter needs its own row.
    bar.setFrame({0, 0, b.width(),
                  top + kChooserBarHeight + kToolsHeight + kFolderLineHeight +
                      (b.width() < kOneToolRowWidth ? kToolsHeight : 0)});
    // Gives a control its natural size, centred in a row; x is its left edge, or its right edge
    // when trailing. A button 20 high in the 56-point row sits 18 below the top.
    const auto centreIn = [](View& view, double x, double y, double height, bool trailing) {
        const Size size = view.intrinsicContentSize();
        view.setFrame({trailing ? x - size.width : x, y + (height - size.height) / 2, size.width,
                       size.height});
    };
    centreIn(*cancelButton_, kChooserMargin, top, kChooserBarHeight, false);
    centreIn(*openButton_, b.width() - kChooserMargin, top, kChooserBarHeight, true);
    // Using the wider side's inset on both sides keeps the heading centred in the window. If
    // Cancel ends at 70 and Open takes 50 from the right edge, both insets are 78. The two buttons
    // must already have their frames.
    const double headingInset =
        std::max(cancelButton_->frame().maxX(), b.width() - openButton_->frame().minX()) + 8;
    heading_->setFrame(
        {headingInset, top, std::max(0.0, b.width() - 2 * headingInset), kChooserBarHeight});
    barLine_->setFrame({0, top + kChooserBarHeight - 0.5, b.width(), 0.5});

    double y = top + kChooserBarHeight;
    centreIn(*upButton_, kChooserMargin, y, kToolsHeight, false);
    centreIn(*homeButton_, upButton_->frame().maxX() + 20, y, kToolsHeight, false);
    if (b.width() < kOneToolRowWidth) {
        y += kToolsHeight;
        // The control is 32 high, so 8 above it centres it in the 48-point row.
        filter_->setFrame({kChooserMargin, y + 8, b.width() - 2 * kChooserMargin, 32});
    } else {
        filter_->setFrame({b.width() - kChooserMargin - kFilterWidth, y + 8, kFilterWidth, 32});
    }
    y += kToolsHeight;
    folderLabel_->setFrame({kChooserMargin, y, b.width() - 2 * kChooserMargin, kFolderLineHeight});
    y += kFolderLineHeight;
    toolsLine_->setFrame({0, y - 0.5, b.width(), 0.5});
    // The table takes the height that is left, never less than zero in a very short window.
    table_->setFrame({0, y, b.width(), std::max(0.0, b.height() - y)});
    message_->setFrame({kChooserMargin * 2, y + 40, b.width() - 4 * kChooserMargin, 60});
}

void FileChooserViewController::reload()
{
    // Cleared even when no view is loaded, so a selection never outlives the listing it came from.
    selected_.reset();
    if (!isViewLoaded())
        return;
    folderLabel_->setText(listing_.folder.string());
    // The root has no relative part, so Up is disabled there.
    upButton_->setEnabled(listing_.folder.has_relative_path());
    openButton_->setEnabled(false);
    // Chosen on each reload, even when the label stays hidden.
    message_->setText(!listing_.readable ? texts_.unreadableFolder : texts_.emptyFolder);
    message_->setHidden(listing_.readable && !listing_.entries.empty());
    table_->reloadData();
    // The same table shows every folder, so it would otherwise keep the previous folder's scroll
    // position.
    table_->setContentOffset({0, 0});
}

void FileChooserViewController::showFolder(std::filesystem::path folder)
{
    listing_ = FolderListing::Read(folder.lexically_normal(),
                                   picker_ ? picker_->DocumentTypes() : std::vector<std::string>{},
                                   showsAll_);
    // Called before reload(): a listener sees the new listing() but still the old selection and
    // controls. It also runs when only the filter changed or the folder could not be read.
    if (folderShown)
        folderShown(listing_.folder);
    reload();
}

void FileChooserViewController::goUp()
{
    // A path such as "/a/b/" has no file name, and its parent_path() is just "/a/b". The slash is
    // dropped first, so that the next step really reaches "/a".
    auto folder = listing_.folder;
    if (folder.has_relative_path() && !folder.has_filename())
        folder = folder.parent_path();
    if (folder.has_relative_path())
        showFolder(folder.parent_path());
}

void FileChooserViewController::goHome()
{
    showFolder(HomeFolder());
}

void FileChooserViewController::setShowsAllFiles(bool all)
{
    if (showsAll_ == all)
        return;
    showsAll_ = all;
    // A change made through the filter already matches; only a call from code has to move the
    // segment.
    if (filter_ && filter_->selectedSegmentIndex() != (all ? 1 : 0))
        filter_->setSelectedSegmentIndex(all ? 1 : 0);
    // Reading the same folder again applies the new filter, and drops the selection.
    showFolder(listing_.folder);
}

void FileChooserViewController::chooseRow(int row)
{
    if (row < 0 || std::size_t(row) >= listing_.entries.size())
        return;
    // A copy, which stays valid while showFolder() replaces the listing.
    const auto entry = listing_.entries[std::size_t(row)];
    if (entry.isFolder) {
        showFolder(entry.path);
        return;
    }
    // Choosing the selected file again opens it, which is how a second tap works.
    if (selected_ == entry.path) {
        open();
        return;
    }
    selected_ = entry.path;
    if (isViewLoaded()) {
        openButton_->setEnabled(true);
        // After a tap the table may have this row selected already; a call from code needs it
        // marked here.
        if (table_->indexPathForSelectedRow() != IndexPath::forRow(row, 0))
            table_->selectRow(IndexPath::forRow(row, 0), false, TableViewScrollPosition::None);
    }
}

void FileChooserViewController::open()
{
    // Open may be asked for with no file selected, or after the pick has ended; both are ignored.
    if (!selected_ || !picker_ || picker_->IsFinished())
        return;
    // The pick must come before the dismissal, because viewDidDisappear() cancels a picker that is
    // still unfinished.
    picker_->Pick({*selected_});
    finish();
}

void FileChooserViewController::cancel()
{
    if (picker_)
        picker_->Cancel();
    finish();
}

void FileChooserViewController::finish()
{
    // Does nothing when the chooser is not presented or is already closing, so a dismissal is not
    // started twice.
    if (presentingViewController() && !isBeingDismissed())
        dismissViewController(true);
}

void FileChooserViewController::viewDidDisappear(bool)
{
    // Closed some other way (Escape at the window, the application going): nothing was chosen.
    if (picker_ && !picker_->IsFinished())
        picker_->Cancel();
}

bool FileChooserViewController::handleKey(const KeyEvent& event)
{
    if (!event.pressed)
        return false;
    if (event.key == "Escape") {
        cancel();
        return true;
    }
    // With no file selected, Return is left unhandled for others to use.
    if (event.key == "Return" && selected_) {
        open();
        return true;
    }
    // Handled even at the root, where goUp() has nowhere to go.
    if (event.key == "Backspace") {
        goUp();
        return true;
    }
    return false;
}

} // namespace tavlo::ui
