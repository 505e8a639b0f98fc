/*
 * Declares a search result screen that is its own table data source and delegate and reports its
 * kind through SearchChild. The model supplies results and the open command, the services supply
 * colours and texts, and the table exists once loadView has run.
 */
#pragma once

#include "app/catalogue/search/SearchResultSections.h"
#include "app/catalogue/search/SearchResultsModel.h"
#include "app/shell/settingsforms/FormServices.h"
#include "platform/base/Subscription.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <memory>

namespace tavlo::catalogue {

// The live channels found by a search, in sections by group with the group's title as header.
class LiveSearchViewController : public ui::ViewController,
                                 public SearchChild,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    // Differs from the 3 and 4 of the film and series screens, so the kinds can be told apart by
    // number.
    static constexpr int kChildKind = 2;
    // Returned for every row by heightForRow, so rows don't grow with their text.
    static constexpr double kRowHeight = 80;
    // The header label's 8-point insets around one line of its font.
    static constexpr double kHeaderHeight = 36;
    static constexpr const char* kCellIdentifier = "LiveSearchRow";

    LiveSearchViewController(SearchResultsModel model, shell::FormServices services);

    int ChildKind() const override { return kChildKind; }
    void loadView() override;
    void viewDidLoad() override;

    ui::TableView& Table() { return *table_; }
    // May return null, and the callers here check for it before reading the result.
    std::shared_ptr<SearchResultItem> ResultAt(ui::IndexPath indexPath) const;

    int numberOfSections(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    double heightForHeaderInSection(ui::TableView&, int) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

private:
    SearchResultsModel model_;
    // The palette may be null; the screen then falls back to system colours.
    shell::FormServices services_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Label> emptyLabel_;
    // Declared after the table, so it is destroyed before it; the handler it stands for reloads
    // that table.
    base::Subscription resultsChanged_;
};

} // namespace tavlo::catalogue
