#pragma once

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace tavlo::ui {

class TableView;

// What a table shows: sections, rows and their cells.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    // Usually a cell from TableView::dequeueReusableCell, configured for the row.
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView&, int)
    {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(TableView&, int)
    {
        return std::nullopt;
    }
    virtual bool canEditRow(TableView&, IndexPath) { return false; }
    // The user deleted (or inserted) a row; the source updates its data and tells the table.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
};

} // namespace tavlo::ui
