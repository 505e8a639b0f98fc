/*
 * Makes the table on demand as the controller's own view, clears its selected rows when the screen
 * appears, and offers it the keys that the base controller leaves unhandled.
 */
#include "platform/ui/lists/TableViewController.h"

namespace tavlo::ui {

TableViewController::TableViewController(TableViewStyle style) : style_(style)
{}

TableView& TableViewController::tableView()
{
    // Called for its effect: loadView() must have filled table_ before the dereference.
    view();
    return *table_;
}

void TableViewController::loadView()
{
    table_ = std::make_shared<TableView>(style_);
    setView(table_);
}

void TableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (clearsSelectionOnViewWillAppear && table_)
        for (auto p : table_->indexPathsForSelectedRows())
            table_->deselectRow(p, animated);
}

bool TableViewController::handleKey(const KeyEvent& event)
{
    if (ViewController::handleKey(event))
        return true;
    return table_ && table_->handleKey(event);
}

} // namespace tavlo::ui
