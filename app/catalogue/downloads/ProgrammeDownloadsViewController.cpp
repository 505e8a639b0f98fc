/*
 * Sets up the programme table and passes the view model's bindings to its source, which handles
 * rows, taps and swipes. loadView makes the table and source, and viewDidLoad fills them, so the
 * views must exist before Share or the accessors are used. Share requests arrive through a
 * subscription, are turned into files and end at the replaceable presenter.
 */
#include "app/catalogue/downloads/ProgrammeDownloadsViewController.h"

#include "app/catalogue/downloads/DownloadShare.h"
#include "app/catalogue/library/GuardedHandler.h"
#include "app/catalogue/library/LibraryIcons.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/ShareSheet.h"

namespace tavlo::catalogue {

ProgrammeDownloadsViewController::ProgrammeDownloadsViewController(Bindings bindings,
                                                                   LibraryStyle style)
    : bindings_(std::move(bindings)), style_(std::move(style))
{
    tabBarItem().title = style_.OptionalText(kTabTitleKey).value_or("");
    tabBarItem().image = LibraryIcons::Programmes();
    tabBarItem().selectedImage = LibraryIcons::Programmes();
    sharePresenter_ = [this](const std::filesystem::path& path, ui::View* anchor) {
        presentViewController(ui::ShareSheet::create(path, anchor), true);
    };
}

void ProgrammeDownloadsViewController::loadView()
{
    ViewController::loadView();
    table_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    table_->rowHeight = ui::TableView::kAutomaticDimension;
    // The source registers its cell class on the table while being constructed, so the table has
    // to come first.
    source_ = std::make_shared<ProgrammeDownloadTableViewSource>(*table_, style_);
    // The same 56 is the cell's minimum height, so the estimate fits the shortest rows.
    table_->estimatedRowHeight = 56;
    table_->setDataSource(source_);
    table_->setDelegate(source_);
    view().addSubview(table_);
    if (style_.BackgroundColor)
        view().setBackgroundColor(*style_.BackgroundColor);
}

void ProgrammeDownloadsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // SetItems reloads at once, so the commands are put in place before the first rows are asked
    // for.
    source_->SelectionCommand = bindings_.SelectionCommand;
    source_->SwipeCommand = bindings_.SwipeCommand;
    source_->SetItems(bindings_.Items);
    auto& root = view();
    ui::LayoutConstraint::activate({
        table_->topAnchor().constraintEqualTo(root.topAnchor()),
        table_->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
        table_->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
        table_->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
    });
    if (bindings_.SubscribeShareRequest) {
        // Holding the screen weakly lets it be destroyed while subscribed; a later request then
        // fails to lock and does nothing.
        std::weak_ptr<ViewController> weak = weak_from_this();
        shareRequest_ = bindings_.SubscribeShareRequest([weak](const std::vector<Item>& items) {
            if (auto self = std::static_pointer_cast<ProgrammeDownloadsViewController>(weak.lock()))
                self->Share(items);
        });
    }
}

void ProgrammeDownloadsViewController::Share(const std::vector<Item>& items)
{
    const auto files = DownloadShare::FilesOf(items);
    // No files means no sheet. This screen has no share button of its own, so the sheet is
    // anchored on the whole table.
    if (files.empty())
        return;
    GuardedHandler::Run(bindings_.ViewModel ? bindings_.ViewModel->Logger() : nullptr,
                        "sharing downloads",
                        [&] { sharePresenter_(DownloadShare::SharedPath(files), table_.get()); });
}

} // namespace tavlo::catalogue
