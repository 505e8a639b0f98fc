/*
 * Builds a table of channel rows from the view model's items and routes its gestures to the bound
 * commands. The constructor checks the bindings and dresses the tab, loadView creates the table
 * and the source that fills its rows, and viewDidLoad adds selection, the optional swipe action
 * and the layout. viewDidLoad works on the table and source that loadView made, so the two can't
 * be swapped. A tap travels through the source's onSelect to OpenCommand.
 */
#include "app/catalogue/recents/LibraryLiveListViewController.h"

#include "app/catalogue/library/LibraryIcons.h"
#include "core/models/ChannelModelFields.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "ui/kit/cells/BaseAvatarSubtitleTableViewCell.h"

#include <stdexcept>

namespace tavlo::catalogue {

namespace {

// A channel row: its logo, its name and, when the item knows one, its programme now.
class LibraryLiveChannelCell : public kit::BaseAvatarSubtitleTableViewCell {
public:
    // The minimum of 60 is repeated as the table's estimatedRowHeight in loadView; change the two
    // together.
    LibraryLiveChannelCell() : BaseAvatarSubtitleTableViewCell(44) { SetMinimumHeight(60); }
};

} // namespace

LibraryLiveListViewController::LibraryLiveListViewController(LibraryFamily family,
                                                             LibraryListBindings bindings,
                                                             LibraryStyle style)
    : family_(family), bindings_(std::move(bindings)), style_(std::move(style))
{
    // Tests the member, because the parameter has already been moved from. loadView dereferences
    // Items without another check.
    if (!bindings_.Items)
        throw std::invalid_argument("a live channel list needs the view model's items");
    tabBarItem().title =
        style_.OptionalText(LibraryListKinds::TabTitleKey(LibraryKind::LiveTv)).value_or("");
    tabBarItem().image = LibraryListKinds::TabImage(LibraryKind::LiveTv);
    tabBarItem().selectedImage = tabBarItem().image;
}

// Table() and ListSource() dereference pointers that stay null until this has run.
void LibraryLiveListViewController::loadView()
{
    ViewController::loadView();
    table_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    table_->rowHeight = ui::TableView::kAutomaticDimension;
    table_->registerCell<LibraryLiveChannelCell>(kCellIdentifier);
    // The row closure captures a copy of the style instead of this, so it doesn't depend on the
    // controller's lifetime.
    const auto style = style_;
    source_ = std::make_shared<Source>(
        *table_, *bindings_.Items, kCellIdentifier,
        [style](ui::TableViewCell& cell, const Item& item, ui::IndexPath) {
            // The cast holds because kCellIdentifier was registered with this cell class;
            // registering another class under it would break this line.
            auto& row = static_cast<LibraryLiveChannelCell&>(cell);
            // Rows lie on the palette's background in the palette's text colour.
            if (style.BackgroundColor)
                row.setBackgroundColor(*style.BackgroundColor);
            if (style.TextColor)
                row.TitleLabel->setTextColor(*style.TextColor);
            // The display title wins, and the model's own name stands in when that title is
            // missing or empty. A null item leaves the name empty, which also clears the text of a
            // reused row.
            std::string name;
            if (item) {
                name = item->DisplayTitle().value_or("");
                if (name.empty() && item->Model())
                    name = models::Name(*item->Model()).value_or("");
            }
            row.TitleLabel->setText(name);
            row.SubtitleLabel->setHidden(true);
            auto& avatar = *row.AvatarImageView;
            if (item && item->HasPicture()) {
                // Both branches set the content and rendering modes, since a reused row may still
                // carry those of the other branch.
                avatar.setContentMode(ui::ContentMode::ScaleAspectFit);
                avatar.setRenderingMode(ui::ImageRenderingMode::Automatic);
                style.ShowImage(row.AvatarImageView, item->Picture(), {44, 44});
            } else {
                // A channel without a logo shows the live TV sign in place of one.
                style.ShowImage(row.AvatarImageView, std::string(), {44, 44});
                avatar.setContentMode(ui::ContentMode::Center);
                avatar.setRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
                avatar.setTintColor(ui::Color::systemGray());
                // Set after ShowImage so that the sign is what the view holds when the closure
                // returns. Template rendering draws it in the grey tint set above.
                avatar.setImage(LibraryIcons::LiveTv());
            }
        },
        style_.Texts);
    table_->estimatedRowHeight = 60;
    Source::Attach(*table_, source_);
    view().addSubview(table_);
    if (style_.BackgroundColor) {
        view().setBackgroundColor(*style_.BackgroundColor);
        table_->setBackgroundColor(*style_.BackgroundColor);
    }
}

void LibraryLiveListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // A tapped row is deselected once its item opened.
    auto open = bindings_.OpenCommand;
    // A plain pointer, so the closure doesn't own the table; it relies on the table being alive
    // whenever a row is selected.
    auto* table = table_.get();
    source_->onSelect = [open, table](const Item& item, ui::IndexPath indexPath) {
        if (open && open->CanExecute(std::any(item)))
            open->Execute(std::any(item));
        // Runs even when there is no command or CanExecute refuses, so the row doesn't stay
        // highlighted.
        table->deselectRow(indexPath, true);
    };
    // For a family without a second swipe action the source's command is left untouched, even if
    // the bindings carry an ExtraCommand.
    if (LibraryListKinds::ExtraCommand(family_, LibraryKind::LiveTv) ==
        LibraryExtraCommand::SecondSwipeAction)
        source_->SecondaryActionCommand = bindings_.ExtraCommand;
    auto& root = view();
    ui::LayoutConstraint::activate({
        table_->topAnchor().constraintEqualTo(root.topAnchor()),
        table_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        table_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        table_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
    });
}

} // namespace tavlo::catalogue
