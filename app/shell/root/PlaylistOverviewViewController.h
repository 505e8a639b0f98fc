/*
 * Declares a table screen that is its own data source and delegate, so the table's questions and
 * taps come back to it and are answered from one shared view model.
 */
#pragma once

#include "app/shell/root/PlaylistOverviewViewModel.h"
#include "app/shell/style/PaletteService.h"
#include "platform/base/Event.h"
#include "platform/ui/lists/TableViewController.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <memory>

namespace tavlo::shell {

// The playlist's entries: one row per entry, its kind beneath.
class PlaylistOverviewViewController : public ui::TableViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
public:
    // The view model must be non-null and already prepared with its playlist, since the title is
    // read here, once.
    PlaylistOverviewViewController(std::shared_ptr<PlaylistOverviewViewModel> viewModel,
                                   std::shared_ptr<const PaletteService> palette);

    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

private:
    std::shared_ptr<PlaylistOverviewViewModel> viewModel_;
    // May be null; the screen then leaves the default colours in place.
    std::shared_ptr<const PaletteService> palette_;
    // Set in viewDidLoad, so "Rows" triggers no reload before the view exists.
    base::Subscription rowsChanged_;
};

} // namespace tavlo::shell
