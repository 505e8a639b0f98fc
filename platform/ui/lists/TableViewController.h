#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"

namespace tavlo::ui {

// A screen that is one table: the table is its view, keys go to it, and the row selected
// before a push is deselected when the screen shows again.
class TableViewController : public ViewController {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);

    TableView& tableView();
    bool clearsSelectionOnViewWillAppear = true;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    bool handleKey(const KeyEvent& event) override;

private:
    TableViewStyle style_;
    std::shared_ptr<TableView> table_;
};

} // namespace tavlo::ui
