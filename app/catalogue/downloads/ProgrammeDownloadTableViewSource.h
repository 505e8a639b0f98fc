#pragma once

#include "app/catalogue/downloads/DownloadSections.h"
#include "app/catalogue/library/LibraryStyle.h"
#include "core/viewmodels/items/ItemObserver.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavlo::catalogue {

// The programme downloads table: always four sections (waiting, under way, finished, ended);
// a section's title shows only when it has rows. The sections are computed from the bound
// collection on every call, in the collection's order; a download in no section is not shown.
// Main thread only.
class ProgrammeDownloadTableViewSource : public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    using Item = std::shared_ptr<viewmodels::ItemObserver>;
    using Items = mvvm::ObservableCollection<Item>;

    static constexpr const char* kCellIdentifier = "ProgrammeDownload";
    static constexpr const char* kSwipeTitleKey = "DownloadsDeleteAction";

    ProgrammeDownloadTableViewSource(ui::TableView& table, LibraryStyle style);

    void SetItems(Items* items);
    std::shared_ptr<mvvm::ICommand> SelectionCommand;
    std::shared_ptr<mvvm::ICommand> SwipeCommand;

    // The items of `section`, in collection order.
    std::vector<Item> ItemsIn(int section) const;
    Item ItemAt(ui::IndexPath indexPath) const;
    // Reloads the table and shows the empty message when no section has rows.
    void Reload();

    int numberOfSections(ui::TableView&) override
    {
        return DownloadSections::kProgrammeSectionCount;
    }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;
    std::optional<ui::SwipeActionsConfiguration>
    trailingSwipeActionsConfiguration(ui::TableView&, ui::IndexPath indexPath) override;

private:
    ui::TableView* table_;
    LibraryStyle style_;
    Items* items_ = nullptr;
    base::Subscription itemsChanged_;
};

} // namespace tavlo::catalogue
