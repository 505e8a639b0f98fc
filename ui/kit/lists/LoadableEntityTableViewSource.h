#pragma once

#include "ui/kit/lists/ActionableTableViewSource.h"
#include "ui/kit/lists/DisplayedItems.h"
#include "ui/kit/lists/FocusHandOver.h"
#include "ui/kit/lists/LoadableEntity.h"

namespace tavlo::kit {

// Tells each item that can load to load while its row shows and to stop once the row has
// scrolled away, so scrolling a long list keeps only the visible items loading. A failing item
// never interrupts the list.
template <typename T> class LoadableEntityTableViewSource : public ActionableTableViewSource<T> {
public:
    using ActionableTableViewSource<T>::ActionableTableViewSource;

    bool AnimatesFocusChanges = false;

    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath indexPath) override
    {
        displayed_.WillDisplay(&cell, this->Items(), indexPath);
    }
    void didEndDisplayingCell(ui::TableView&, ui::TableViewCell& cell,
                              ui::IndexPath indexPath) override
    {
        displayed_.DidEndDisplaying(&cell, this->Items(), indexPath);
    }

    // Called when keyboard or remote focus moves between rows.
    void DidUpdateFocus(std::optional<ui::IndexPath> previous, std::optional<ui::IndexPath> next)
    {
        auto& table = this->Table();
        FocusHandOver::Apply(previous ? table.cellForRow(*previous) : nullptr,
                             next ? table.cellForRow(*next) : nullptr,
                             AnimatesFocusChanges ? FocusHandOver::Animation::Scale
                                                  : FocusHandOver::Animation::None);
    }

private:
    DisplayedItems<T> displayed_;
};

} // namespace tavlo::kit
