#pragma once

#include "app/shell/screens/ScreenPalette.h"
#include "core/viewmodels/content/MenuEntry.h"
#include "platform/base/Logger.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ICommand.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/lists/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavlo::shell {

// The side menu's rows: the entries grouped by their group number, one section per group in
// ascending order, entries of a group in collection order. It never shows the empty-list
// message. A tapped row runs the selection command with its entry and is deselected; a command
// that fails is logged and never ends the application. Main thread only.
class MenuTableViewSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Entry = std::shared_ptr<viewmodels::IconMenuEntry>;
    using Group = std::pair<std::int32_t, std::vector<Entry>>;

    // Reloads the table on every change of `items`, which must outlive the source.
    MenuTableViewSource(ui::TableView& table, mvvm::ObservableCollection<Entry>& items,
                        std::shared_ptr<base::ILogger> logger);

    std::shared_ptr<mvvm::ICommand> SelectionCommand;
    std::optional<ScreenPalette> Palette;

    // Recomputed from the collection on every use.
    std::vector<Group> MenuGroupedItems() const;

    int numberOfSections(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override;
    // Groups after the first stand apart by a small gap.
    static constexpr double kGroupGap = 18;
    double heightForHeaderInSection(ui::TableView&, int section) override
    {
        return section > 0 ? kGroupGap : 0;
    }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

private:
    Entry EntryAt(ui::IndexPath indexPath) const;

    ui::TableView* table_;
    mvvm::ObservableCollection<Entry>& items_;
    std::shared_ptr<base::ILogger> logger_;
    base::Subscription subscription_;
};

} // namespace tavlo::shell
