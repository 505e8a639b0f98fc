#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/lists/ContextualAction.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>

namespace tavlo::ui {

class TableView;

// Heights, header and footer views, display, selection, editing and swipe actions of a table.
// Every call is optional; heights answer kAutomaticDimension to leave them to the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    static constexpr double kAutomaticDimension = -1;

    virtual double heightForRow(TableView&, IndexPath) { return kAutomaticDimension; }
    virtual double heightForHeaderInSection(TableView&, int) { return kAutomaticDimension; }
    virtual double heightForFooterInSection(TableView&, int) { return kAutomaticDimension; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int) { return nullptr; }

    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath) {}

    virtual bool shouldHighlightRow(TableView&, IndexPath) { return true; }
    // The row to select instead, or none to refuse.
    virtual std::optional<IndexPath> willSelectRow(TableView&, IndexPath indexPath)
    {
        return indexPath;
    }
    virtual void didSelectRow(TableView&, IndexPath) {}
    virtual void didDeselectRow(TableView&, IndexPath) {}
    virtual void accessoryButtonTapped(TableView&, IndexPath) {}
    virtual bool canFocusRow(TableView&, IndexPath) { return true; }

    virtual TableViewCellEditingStyle editingStyleForRow(TableView&, IndexPath)
    {
        return TableViewCellEditingStyle::Delete;
    }
    // None gives no actions on that edge (the trailing edge then offers Delete for rows the
    // data source lets the user edit).
    virtual std::optional<SwipeActionsConfiguration> leadingSwipeActionsConfiguration(TableView&,
                                                                                      IndexPath)
    {
        return std::nullopt;
    }
    virtual std::optional<SwipeActionsConfiguration> trailingSwipeActionsConfiguration(TableView&,
                                                                                       IndexPath)
    {
        return std::nullopt;
    }
};

} // namespace tavlo::ui
