#pragma once

#include "app/catalogue/library/LibraryStyle.h"
#include "app/catalogue/recents/LibraryListBindings.h"
#include "app/catalogue/recents/LibraryListKinds.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "ui/kit/lists/LoadableEntityTableViewSource.h"

#include <memory>

namespace tavlo::catalogue {

// The recent or favourite live channels: a table of channel rows. Choosing a row opens the
// channel; the recents bind the rows' second swipe action, the favourites no swipe action.
// Main thread only.
class LibraryLiveListViewController : public ui::ViewController {
public:
    using Item = LibraryListBindings::Item;
    using Source = kit::LoadableEntityTableViewSource<Item>;
    static constexpr const char* kCellIdentifier = "LibraryLiveChannel";

    LibraryLiveListViewController(LibraryFamily family, LibraryListBindings bindings,
                                  LibraryStyle style);

    void loadView() override;
    void viewDidLoad() override;

    LibraryFamily Family() const { return family_; }
    ui::TableView& Table() { return *table_; }
    Source& ListSource() { return *source_; }

private:
    LibraryFamily family_;
    LibraryListBindings bindings_;
    LibraryStyle style_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<Source> source_;
};

} // namespace tavlo::catalogue
